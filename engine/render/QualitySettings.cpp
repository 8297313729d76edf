#include "engine/render/QualitySettings.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Run.h"

namespace engine {

namespace {
int TopLevel() { return static_cast<int>(QualitySettings::levels().size()) - 1; }

int g_level = QualitySettings::kInitialLevel;
float g_scale = -1.f;  // below zero: the level's own
int g_ceiling = -1;    // below zero: the top level
const bool g_reset = Run::OnReset([] {
  g_level = QualitySettings::kInitialLevel;
  g_scale = -1.f;
  g_ceiling = -1;
});

bool Known(int index, const char* what, int keeping) {
  if (index >= 0 && index <= TopLevel()) return true;
  Log::Warning(fmt::format("{} {} does not exist; keeping {}.", what, index, keeping));
  return false;
}
}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
  // Low draws no shadows, no multisampling and the crowd's simple stand-ins at three quarters
  // of the window's resolution: a software renderer can hold the frame rate with it.
  static const std::vector<QualityLevel> table{
      {"Low", 0.75f, 0, 0, 2, true, 1.f, false},
      {"Medium", 1.f, 2, 1024, 3, false, 4.f},
      {"High", 1.f, 4, 2048, 4, false, 8.f},
      {"Ultra", 1.f, 8, 2048, 6, false, 8.f},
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
  if (!Known(index, "Quality level", g_level)) return;
  g_level = index;
  g_scale = -1.f;
}

const QualityLevel& QualitySettings::current() { return levels()[static_cast<size_t>(g_level)]; }

float QualitySettings::renderScale() { return g_scale > 0.f ? g_scale : current().renderScale; }

void QualitySettings::SetRenderScale(float scale) { g_scale = std::clamp(scale, kMinRenderScale, 1.f); }

int QualitySettings::ceilingLevel() { return g_ceiling < 0 ? TopLevel() : g_ceiling; }

void QualitySettings::SetCeilingLevel(int index) {
  if (!Known(index, "Quality ceiling", ceilingLevel())) return;
  g_ceiling = index;
}

}  // namespace engine
