#include "tests/support/RenderTest.h"

#include <cmath>
#include <filesystem>

namespace testing_support {

void RenderTest::SetUp() {
  RunTest::SetUp();
  engine::WindowOptions w;
  w.title = "test";
  w.width = kWidth;
  w.height = kHeight;
  w.hidden = true;
  w.vsync = false;
  renderer = &engine::Run::Get<engine::Renderer>();
  ASSERT_TRUE(renderer->Open(w)) << "no offscreen window (SDL_VIDEODRIVER=offscreen)";
}

std::shared_ptr<engine::Texture2D> RenderTest::Capture(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / (name + ".png")).string();
  bool ok = false;
  renderer->RequestScreenshot(path, [&](bool written) { ok = written; });
  Step(1);
  if (!ok) return nullptr;
  return engine::Texture2D::LoadImage(path);
}

int ColorDistance(const engine::Color& a, const engine::Color& b) {
  return static_cast<int>(std::lround(std::fabs(a.r - b.r) * 255.f + std::fabs(a.g - b.g) * 255.f + std::fabs(a.b - b.b) * 255.f));
}

}  // namespace testing_support
