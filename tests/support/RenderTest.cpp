#include "tests/support/RenderTest.h"

#include <dlfcn.h>
#include <link.h>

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
  KeepGraphicsDriversLoaded();
}

void KeepGraphicsDriversLoaded() {
  // Mesa unloads its driver when the context goes; LeakSanitizer then cannot tell the driver's
  // own leftovers from ours (they come from an unknown module) nor suppress them by library.
  // Keeping every loaded library mapped lets tests/lsan.supp name them.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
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
