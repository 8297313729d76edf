#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class Animator;
}

// The component inside each cut-scene template: dresses the timeline's two figures in the
// chosen characters' bodies and wires the Skip button to the event hub.
class CutScene : public engine::Behaviour {
 public:
  CutScene() = default;

  engine::Ref<engine::Button> skipBtn;
  engine::Ref<engine::GameObject> playerBody;
  engine::Ref<engine::Animator> playerAnimator;
  engine::Ref<engine::Transform> playerParent;
  engine::Ref<engine::GameObject> aiPlayerBody;
  engine::Ref<engine::Animator> aiAnimator;
  engine::Ref<engine::Transform> aiPlayerParent;

  void OnEnable() override;
  void Start() override;

 private:
  void DressPlayer();
  void DressOpponent();
  bool wired_ = false;
};
