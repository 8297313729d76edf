#include "data/QualitySettingManager.h"
#include "engine/device/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "tests/support/TestRun.h"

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
