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
  // Meshes that offer a simpler stand-in draw it (crowds, far dressing).
  bool simpleMeshes = false;
  // Anisotropic filtering of textures seen at a slant, 1 for none.
  float anisotropy = 1.f;
  // Textures blend two mip levels (else the nearer one alone).
  bool trilinear = true;
};

// The table of quality levels, the one in use, the highest one allowed and the scene resolution.
class QualitySettings {
 public:
  static const std::vector<QualityLevel>& levels();
  static std::vector<std::string> names();
  static int GetQualityLevel();
  // An index outside the table is ignored with a warning. The render scale returns to the
  // level's own.
  static void SetQualityLevel(int index);
  static const QualityLevel& current();
  // The level a run starts with.
  static constexpr int kInitialLevel = 3;

  // The scene resolution in use relative to the window: the level's own unless the adaptation
  // lowered it. Clamped to [kMinRenderScale, 1].
  static float renderScale();
  static void SetRenderScale(float scale);
  static constexpr float kMinRenderScale = 0.4f;

  // The highest level the game may use (the player's choice); the top level until one is made.
  static int ceilingLevel();
  // An index outside the table is ignored with a warning.
  static void SetCeilingLevel(int index);
};

}  // namespace engine
