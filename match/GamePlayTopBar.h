#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/LevelRenderers.h"
#include "match/VsWindowData.h"

// The strip at the top of the match: both avatars and names, the scores and the server's name.
class GamePlayTopBar : public engine::Behaviour {
 public:
  std::shared_ptr<LevelRenderers> avatarSprites;
  VsWindowData playerData;
  VsWindowData aiData;
  engine::Ref<engine::Text> playerTxt;
  engine::Ref<engine::Text> aiTextMesh;
  engine::Ref<engine::Text> serviceTxt;

  void UpdatePlayerScore(std::string score);
  void UpdateAIScore(std::string score);
  // The player's avatar by the saved character, the opponent's by the opponent's index.
  void SetSpriteAvatar(engine::Image* playerImg, engine::Image* aiImg);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
};
