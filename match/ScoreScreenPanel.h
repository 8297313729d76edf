#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GamePlayTopBar;

// The panel shown after a scored point: both avatars and both scores, each new number popping.
class ScoreScreenPanel : public engine::Behaviour {
 public:
  engine::Ref<GamePlayTopBar> topBarForImgs;
  engine::Ref<engine::Image> playerAvatar;
  engine::Ref<engine::Image> aiAvatar;
  engine::Ref<engine::Text> playerTxt;
  engine::Ref<engine::Text> aiTextMesh;

  void UpdatePlayerScore(std::string score);
  void UpdateAIScore(std::string score);
  // Scale 1, to 1.2 in 0.2 s, back to 1 in 0.2 s; a new pop of the same text replaces the old.
  void AnimateTextScale(engine::Text* text);
  // Writes both scores again, each with its pop.
  void OnCompleteFunct();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  static constexpr float kPopScale = 1.2f;
  static constexpr float kPopSeconds = 0.2f;
};
