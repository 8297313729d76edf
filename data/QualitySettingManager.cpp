#include "data/QualitySettingManager.h"

#include <iterator>

#include "engine/device/SystemInfo.h"
#include "engine/render/QualitySettings.h"

namespace {
// Upper memory bound in megabytes of each level, lowest level first.
constexpr int kLevelMemoryLimits[] = {1500, 9000, 12000};
}  // namespace

std::optional<int> QualitySettingManager::QualityLevelForMemory(int megabytes) {
  for (int level = 0; level < static_cast<int>(std::size(kLevelMemoryLimits)); ++level)
    if (megabytes <= kLevelMemoryLimits[level]) return level;
  return std::nullopt;
}

void QualitySettingManager::Start() { SetQualityBasedOnMemory(); }

void QualitySettingManager::SetQualityBasedOnMemory() {
  if (auto level = QualityLevelForMemory(engine::SystemInfo::systemMemorySize()))
    engine::QualitySettings::SetQualityLevel(*level);
}

void QualitySettingManager::SetQualitySettings() { SetQualityBasedOnMemory(); }
