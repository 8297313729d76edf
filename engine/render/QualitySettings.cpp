#include "engine/render/QualitySettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Run.h"

namespace engine {

namespace {
int g_level = QualitySettings::kInitialLevel;
const bool g_reset = Run::OnReset([] { g_level = QualitySettings::kInitialLevel; });
}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
  static const std::vector<QualityLevel> table{
      {"Low", 0.75f, 0, 0, 2},
      {"Medium", 1.f, 2, 1024, 3},
      {"High", 1.f, 4, 2048, 4},
      {"Ultra", 1.f, 8, 4096, 6},
  };
  return table;
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const auto& l : levels()) out.push_back(l.name);
  return out;
}

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int index) {
  if (index < 0 || index >= static_cast<int>(levels().size())) {
    Log::Warning(fmt::format("Quality level {} does not exist; keeping {}.", index, g_level));
    return;
  }
  g_level = index;
}

const QualityLevel& QualitySettings::current() { return levels()[static_cast<size_t>(g_level)]; }

}  // namespace engine
