#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One level's button in the level list; the object's own Button plays the level.
class LevelBtns : public engine::Behaviour {
 public:
  LevelBtns() = default;

  // Editor data nothing drives.
  engine::Ref<engine::GameObject> unlockImg;
  engine::Ref<engine::Image> renderImg;
  // Shown while the level is locked.
  engine::Ref<engine::GameObject> lockImg;
  engine::Ref<engine::GameObject> highLighter;
  engine::Ref<engine::Text> levelNumber;
  engine::Ref<engine::Button> watchAdBtn;

  engine::Button* button() const { return GetComponent<engine::Button>(); }
};
