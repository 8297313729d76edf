#include "tests/support/TestRun.h"

#include <unistd.h>

#include <cstdlib>

namespace testing_support {

LogCapture::LogCapture() {
  id_ = engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType type) {
    lines_.push_back({text, type});
  });
}
LogCapture::~LogCapture() { engine::Log::Unsubscribe(id_); }

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}
int LogCapture::Count(engine::LogType type) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.type == type) ++n;
  return n;
}
bool LogCapture::Has(engine::LogType type, const std::string& text) const {
  for (auto& l : lines_)
    if (l.type == type && l.text == text) return true;
  return false;
}

void (*RunTest::registerProject)() = nullptr;

void RunTest::SetUp() {
  engine::Run::Reset();
  engine::Application::ClearQuitRequest();
  engine::Application::SetHeadless(true);
  engine::Application::SetPersistentDataPath(TempDir().string());
  // What an earlier test registered (a stand-in asset, template or scene) must not reach this one.
  engine::Resources::ClearRegistrations();
  engine::SceneManager::ClearRegistrations();
  if (registerProject) registerProject();
  log = new LogCapture();
}

void RunTest::TearDown() {
  delete log;
  log = nullptr;
  engine::Run::Reset();
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::permissions(temp_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(temp_, ec);
    temp_.clear();
  }
}

void RunTest::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine::Loop::Frame(dt);
}

void RunTest::RunSeconds(double seconds, double dt) { engine::Loop::RunFor(seconds, dt); }

const std::filesystem::path& RunTest::TempDir() {
  if (temp_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pickleball-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) temp_ = made;
  }
  return temp_;
}

}  // namespace testing_support

int main(int argc, char** argv) {
  // CTest hands a discovered test only the first of its environment entries, so the drivers that
  // need no display and no sound card are set here too (a value already given is kept).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
