#include "data/QualitySettingManager.h"
#include "engine/device/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "tests/support/TestRun.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Application.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class QualitySettingManagerTest : public RunTest {};
}  // namespace

TEST_F(QualitySettingManagerTest, FirstFrameChoosesTheLevelFromMemory) {
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
  struct Row {
    int megabytes;
    int level;  // -1: unchanged
  };
  const Row rows[] = {{512, 0}, {1500, 0}, {1501, 1}, {9000, 1}, {9001, 2}, {12000, 2}, {12001, -1}, {65536, -1}};
  SceneManager::CreateScene("Startup");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.megabytes);
    QualitySettings::SetQualityLevel(3);
    SystemInfo::SetSystemMemorySizeForTesting(r.megabytes);
    Ref<GameObject> go = GameObject::Create("Quality");
    go->AddComponent<QualitySettingManager>();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);  // nothing before the first frame
    Step();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), r.level < 0 ? 3 : r.level);
    Destroy(go.get());
    Step();
  }
}

// A software renderer starts at the lowest level with a reduced resolution; a graphics card at
// the ceiling; what was remembered for the same driver wins, never above the ceiling.
TEST_F(QualitySettingManagerTest, StartingRungFollowsTheDriverAndTheMemory) {
  using R = QualitySettingManager::Remembered;
  const std::string soft = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const std::string card = "NVIDIA GeForce RTX 3060/PCIe/SSE2";
  struct Row {
    std::string device;
    int ceiling;
    R remembered;
    int level;
    float scale;
  };
  const Row rows[] = {
      {soft, 3, {}, 0, QualitySettingManager::kSoftwareStartScale},
      {"Google SwiftShader", 2, {}, 0, QualitySettingManager::kSoftwareStartScale},
      {card, 3, {}, 3, 1.f},
      {card, 1, {}, 1, 1.f},
      {soft, 3, {std::nullopt, soft, 1, 1.f}, 1, 1.f},
      {soft, 0, {std::nullopt, soft, 2, 1.f}, 0, QualitySettings::levels()[0].renderScale},
      {card, 3, {std::nullopt, soft, 0, 0.5f}, 3, 1.f},  // measured on another driver
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.device + " ceiling " + std::to_string(r.ceiling));
    const QualityRung rung = QualitySettingManager::StartingRung(r.device, r.ceiling, r.remembered);
    EXPECT_EQ(rung.level, r.level);
    EXPECT_FLOAT_EQ(rung.renderScale, r.scale);
  }
}

// The player's choice switches the picture at once, caps the level and is there at the next
// start; a broken file is a fresh start.
TEST_F(QualitySettingManagerTest, TheChosenLevelIsTheCeilingAndIsRemembered) {
  SceneManager::CreateScene("Startup");
  SystemInfo::SetSystemMemorySizeForTesting(32000);
  QualitySettingManager::SetChosenLevel(1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualitySettings::ceilingLevel(), 1);
  EXPECT_EQ(QualitySettingManager::ChosenLevel(), 1);
  QualitySettingManager::SetChosenLevel(7);
  EXPECT_EQ(QualitySettingManager::ChosenLevel(), 1);

  // The next run: the memory rule would leave the top level, the remembered choice caps it.
  QualitySettings::SetQualityLevel(3);
  QualitySettings::SetCeilingLevel(3);
  EXPECT_EQ(QualitySettingManager::LoadRemembered().chosenLevel, 1);
  GameObject::Create("Quality")->AddComponent<QualitySettingManager>();
  Step();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualitySettingManager::ChosenLevel(), 1);

  {
    std::ofstream(Application::persistentDataPath() + "/QualitySettings.json") << "{ not json";
  }
  EXPECT_FALSE(QualitySettingManager::LoadRemembered().chosenLevel.has_value());
}

// The data folder is outside input: a planted link is never written through, and a FIFO in the
// file's place is refused at once instead of waited on.
TEST_F(QualitySettingManagerTest, APlantedLinkIsNotWrittenThroughAndAFifoIsNotWaitedOn) {
  SceneManager::CreateScene("Startup");
  const std::string file = Application::persistentDataPath() + "/QualitySettings.json";
  const std::filesystem::path elsewhere = TempDir() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  { std::ofstream(elsewhere / "victim.txt") << "keep"; }
  std::filesystem::create_symlink(elsewhere / "victim.txt", file + ".tmp");
  QualitySettingManager::SetChosenLevel(1);
  std::ifstream victim(elsewhere / "victim.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file + ".tmp")));
  EXPECT_EQ(QualitySettingManager::LoadRemembered().chosenLevel, 1);

  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(QualitySettingManager::LoadRemembered().chosenLevel.has_value());
  EXPECT_TRUE(log->Has(LogType::Warning, file + " cannot be read (it is not a regular file); the quality is chosen afresh."));
}
