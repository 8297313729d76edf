#pragma once
#include <optional>

#include "engine/core/Component.h"

// Chooses the graphics quality level once, at its first frame, from the machine's memory.
// The choice is not saved: every launch chooses again.
class QualitySettingManager : public engine::Behaviour {
 public:
  // The level for a machine with this much memory: 0 up to 1500 MB, 1 up to 9000 MB, 2 up to
  // 12000 MB, none (the level stays as it is) above.
  static std::optional<int> QualityLevelForMemory(int megabytes);

  // Sets the quality level from the machine's memory.
  void SetQualityBasedOnMemory();

  void Start() override;

 private:
  // The same choice; nothing calls it.
  void SetQualitySettings();
};
