#pragma once
#include <memory>
#include <string>

#include "engine/assets/Resources.h"

// The ad network's ids for one app on one platform.
struct Ids {
  std::string AppId;
  std::string BannerAdUnitId;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string AdOpenId;
};

// A platform's ids: the live ones and the network's public test ones. Only test ids ship; the
// live ids are left empty until the game has its own.
struct IdsInfo {
  Ids LiveIds;
  Ids TestIds;
  static std::shared_ptr<IdsInfo> FromJson(const engine::Json& j);
};

inline constexpr const char* kAndroidIdsAsset = "Ads/AndroidIds";
inline constexpr const char* kIosIdsAsset = "Ads/IosIds";
