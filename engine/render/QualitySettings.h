#pragma once
#include <string>
#include <vector>

namespace engine {

// One quality level: render settings that cost or save real work.
struct QualityLevel {
  std::string name;
  // Scene resolution relative to the window.
  float renderScale = 1.f;
  // Multisample anti-aliasing samples (0 or 1 for none).
  int msaa = 0;
  // Sun shadow map size in texels, 0 for no shadows.
  int shadowResolution = 0;
  // Taps per side of the depth-of-field blur.
  int dofSamples = 4;
};

// The table of quality levels and the current one.
class QualitySettings {
 public:
  static const std::vector<QualityLevel>& levels();
  static std::vector<std::string> names();
  static int GetQualityLevel();
  // An index outside the table is ignored with a warning.
  static void SetQualityLevel(int index);
  static const QualityLevel& current();
  // The level a run starts with.
  static constexpr int kInitialLevel = 3;
};

}  // namespace engine
