#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

// The last step of start-up: a bar that fills over loadDuration and then loads the menus.
// It waits disabled until the version gate finds no update.
class LoadingPanel : public engine::Behaviour {
 public:
  LoadingPanel() = default;

  engine::Ref<engine::Slider> loadingBar;
  float loadDuration = 3.f;
  // The bar's last value as computed (the slider shows at most full).
  float lastProgress = 0.f;

  void EnableDisableComponent(bool enable) { set_enabled(enable); }
  void Start() override;

 private:
  engine::Routine LoadScenesWithDelay();
};
