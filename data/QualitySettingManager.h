#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/AdaptiveQuality.h"

// Chooses the graphics quality at start-up, from the machine's memory, its graphics driver and
// what was remembered from the last run, then adapts it while the game runs: a level and a
// scene resolution that the machine can draw at the display's frame rate, never above the
// player's choice. Lives for the whole run.
class QualitySettingManager : public engine::Behaviour {
 public:
  // The level for a machine with this much memory: 0 up to 1500 MB, 1 up to 9000 MB, 2 up to
  // 12000 MB, none (the level stays as it is) above.
  static std::optional<int> QualityLevelForMemory(int megabytes);

  // Sets the quality level from the machine's memory.
  void SetQualityBasedOnMemory();

  // The player's choice (the settings panel's quality buttons): the picture switches to this
  // level at once, and the adaptation never goes above it. Remembered for the next start. A
  // level outside the table is ignored with a warning.
  static void SetChosenLevel(int level);
  // The player's last choice; before one, the level chosen at start-up.
  static int ChosenLevel();

  // What the last run left behind, in "QualitySettings.json" in the data folder.
  struct Remembered {
    std::optional<int> chosenLevel;
    // The driver the adapted rung was measured on; another driver starts afresh.
    std::string device;
    std::optional<int> level;
    std::optional<float> renderScale;
  };
  static Remembered LoadRemembered();
  static void SaveRemembered(const Remembered& remembered);

  // The rung a run starts on: the remembered one when measured on this driver, else the
  // lowest level at a reduced resolution on a software renderer, else the ceiling's top rung.
  static engine::QualityRung StartingRung(const std::string& device, int ceilingLevel, const Remembered& remembered);
  // The resolution a software renderer starts at.
  static constexpr float kSoftwareStartScale = 0.4f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The same choice; nothing calls it.
  void SetQualitySettings();
  void Apply(int rung);
  void Remember();

  bool adapting_ = false;
  engine::AdaptiveQuality::State state_;
  engine::AdaptiveQuality::Tuning tuning_;
  long long lastFrame_ = -1;
  std::string device_;
};
