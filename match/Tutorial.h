#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "players/Player.h"
#include "rally/SerivceData.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/TennisBall.h"

// Free practice on the court for a tutorial scene: the human player and a ball, no opponent, no
// scoring. No scene of the game holds one yet.
class TutorialManager : public engine::Behaviour {
 public:
  TutorialManager() = default;
  std::shared_ptr<engine::Template> playerPrefab;
  engine::Ref<engine::Transform> playerParent;
  engine::Ref<Player> player;
  std::shared_ptr<SerivceData> serviceData;
  engine::Ref<ShotZoneHighlighter> playerCourtZoneMesh;
  // The ball as the scene sets it: here a template, of which the tutorial makes its copy.
  std::shared_ptr<engine::Template> ball;
  engine::Ref<TennisBall> cloneBall;
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<ShotManager> shotManager;

  // The ball's copy, then the player at the third serve spot with input on, in rally movement.
  void Start() override;
};

// The coach's picture and words on a tutorial screen.
class CoachScreen : public engine::Behaviour {
 public:
  CoachScreen() = default;
  engine::Ref<engine::Image> coachImage;
  engine::Ref<engine::Text> coachText;
};

// The tutorial's tap-to-continue button; a tap only logs "Tap Again!" for now.
class TutorialUI : public engine::Behaviour {
 public:
  TutorialUI() = default;
  engine::Ref<CoachScreen> coachScreen;
  engine::Ref<engine::Button> tapToContinue;
  void Start() override;
};
