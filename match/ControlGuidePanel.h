#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "match/ControlGuideScriptable.h"

// The popup listing the controls, one row per entry of its asset, with a Continue button that
// shrinks it away and starts the point.
class ControlGuidePanel : public engine::Behaviour {
 public:
  std::shared_ptr<ControlGuideScriptable> controlGuideScriptable;
  std::shared_ptr<engine::Template> controlGuideRowPrefab;
  engine::Ref<engine::Transform> controlGuideRowParent;
  engine::Ref<engine::Transform> popUpUI;
  engine::Ref<engine::Button> continueButton;

  void AssginDataFromScriptable();
  // Acts once: a second press while the popup shrinks is ignored.
  void ContineBtnReference();

  void Start() override;
  static constexpr float kShrinkSeconds = 0.5f;

 private:
  bool continued_ = false;
};
