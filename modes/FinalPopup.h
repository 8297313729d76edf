#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "modes/TextMessages.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The result window of a Lucky Shot round: "Congratulations" or "Try Again" with a message drawn
// from its list, read once each time it is shown; Restart plays the round again, More Games opens
// the store's page for the platform, Menu goes back to the menu.
class FinalPopup : public engine::Behaviour {
 public:
  FinalPopup() = default;

  engine::Ref<engine::Text> statusTxt;
  engine::Ref<engine::Text> description_1;
  engine::Ref<engine::Text> description_2;
  engine::Ref<engine::Button> restartBtn;
  engine::Ref<engine::Button> moreGames;
  // The way back to the menu once the round is over.
  engine::Ref<engine::Button> menuBtn;
  std::vector<TextMessages> passMessages;
  std::vector<TextMessages> failMessages;

  void RestartBtnReference();
  void MoreGamesReference();
  void MenuBtnReference();
  void SetStatusText(const std::string& status);
  void SetDescriptionText(const std::string& description1, const std::string& description2);

  void OnEnable() override;
  void Start() override;

  static constexpr const char* kWinHeadline = "Congratulations";
  static constexpr const char* kLoseHeadline = "Try Again";
  static constexpr const char* kRoundScene = "LuckyShot";
  static constexpr const char* kBackdropScene = "Env";
  static constexpr const char* kMenuScene = "UIScene";
};
