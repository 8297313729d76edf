#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestRun.h"

namespace testing_support {

// A run with an offscreen window (SDL's offscreen driver): frames are really drawn, and a test
// can grab one as a picture.
class RenderTest : public RunTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  void SetUp() override;
  // Runs one frame and returns what it showed (row 0 at the bottom), also written to a PNG
  // named after the test in the build folder, for a person to look at.
  std::shared_ptr<engine::Texture2D> Capture(const std::string& name);
  engine::Renderer* renderer = nullptr;
};

// How far apart two colours are, summed over r, g, b in 0..255.
int ColorDistance(const engine::Color& a, const engine::Color& b);
// Keeps the graphics drivers loaded until the process ends, so leak reports can name them.
void KeepGraphicsDriversLoaded();

}  // namespace testing_support
