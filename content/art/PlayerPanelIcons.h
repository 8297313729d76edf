#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

// The drawn icons of the player panels (the shop's offers, the coin and diamond labels, the
// quality buttons), each registered as a sprite by its path.
namespace content::art {

inline constexpr const char* kCoinIcon = "Icons/Coin";
inline constexpr const char* kCoinsIcon = "Icons/Coins";
inline constexpr const char* kCoinPileIcon = "Icons/CoinPile";
inline constexpr const char* kGemIcon = "Icons/Gem";
inline constexpr const char* kGemsIcon = "Icons/Gems";
inline constexpr const char* kNoAdsIcon = "Icons/NoAds";
// Signal bars, 1 to 3 of them lit: "Icons/Quality_1" to "Icons/Quality_3".
inline constexpr const char* kQualityIconPrefix = "Icons/Quality_";
inline constexpr int kQualityIcons = 3;

// Draws one icon by its path (one of the above), size x size texels; none for another path.
std::shared_ptr<engine::Sprite> MakePanelIcon(const std::string& path, int size);
// Registers every icon above as a sprite asset.
void RegisterPanelIcons();

}  // namespace content::art
