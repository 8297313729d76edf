/*
 * Picks the graphics level and scene resolution at start-up and keeps adjusting them to the
 * measured frame time. Start takes the memory rule's level, lays the remembered choice over it as
 * a ceiling, and applies a rung of the quality ladder, an index where higher means better quality.
 * Update then feeds each newly drawn frame to AdaptiveQuality and, when the rung changes, applies
 * it and writes it to the JSON file. SetChosenLevel is static and reaches the running adaptation
 * through g_live, so a new choice restarts it from that level's top rung.
 */
#include "data/QualitySettingManager.h"

#include <fmt/format.h>

#include <cstdio>
#include <iterator>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/device/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

namespace {
// Upper memory bound in megabytes of each level, lowest level first.
constexpr int kLevelMemoryLimits[] = {1500, 9000, 12000};
constexpr const char* kFileName = "/QualitySettings.json";
// The file holds four small values; anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The one manager that counts. It stays null before Awake and after OnDestroy, so static callers
// must test it.
QualitySettingManager* g_live = nullptr;
const bool g_reset = engine::Run::OnReset([] { g_live = nullptr; });

int TopLevel() { return static_cast<int>(engine::QualitySettings::levels().size()) - 1; }
}  // namespace

// The bounds are inclusive and the first that fits wins: 1500 MB gives 0, 4000 MB fails 1500 but
// fits 9000 and gives 1, and 12001 MB gives none.
std::optional<int> QualitySettingManager::QualityLevelForMemory(int megabytes) {
  for (int level = 0; level < static_cast<int>(std::size(kLevelMemoryLimits)); ++level)
    if (megabytes <= kLevelMemoryLimits[level]) return level;
  return std::nullopt;
}

void QualitySettingManager::SetQualityBasedOnMemory() {
  if (auto level = QualityLevelForMemory(engine::SystemInfo::systemMemorySize()))
    engine::QualitySettings::SetQualityLevel(*level);
}

void QualitySettingManager::SetQualitySettings() { SetQualityBasedOnMemory(); }

void QualitySettingManager::SetChosenLevel(int level) {
  if (level < 0 || level > TopLevel()) {
    engine::Log::Warning(fmt::format("Quality level {} does not exist; keeping {}.", level, ChosenLevel()));
    return;
  }
  engine::QualitySettings::SetCeilingLevel(level);
  engine::QualitySettings::SetQualityLevel(level);
  // Replaces the whole adaptation state, not just the rung, so nothing gathered at the old rung
  // carries over to the new one.
  if (g_live) g_live->state_ = {engine::TopRungForLevel(level)};
  // The file is read back first so that the remembered driver name survives the rewrite; only the
  // choice, level and scale are replaced.
  Remembered r = LoadRemembered();
  r.chosenLevel = level;
  r.level = level;
  r.renderScale = engine::QualitySettings::renderScale();
  SaveRemembered(r);
}

int QualitySettingManager::ChosenLevel() { return engine::QualitySettings::ceilingLevel(); }

// Each field is checked by itself, so one bad value is dropped without losing the others. A
// missing or unreadable file gives an empty record, which StartingRung and Start treat as a first
// run.
QualitySettingManager::Remembered QualitySettingManager::LoadRemembered() {
  Remembered r;
  const std::string path = engine::Application::persistentDataPath() + kFileName;
  if (!engine::safefile::Exists(path)) return r;
  std::string text, why;
  if (!engine::safefile::ReadRegular(path, text, why, kMaxFileBytes)) {
    engine::Log::Warning(fmt::format("{} cannot be read ({}); the quality is chosen afresh.", path, why));
    return r;
  }
  // Text that nests too deeply never reaches the parser. It gets the same discarded value that a
  // syntax error gives without exceptions, so one test below covers both.
  const engine::Json j = engine::JsonNestedDeeperThan(text) ? engine::Json(engine::Json::value_t::discarded)
                                                            : engine::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Warning(fmt::format("{} cannot be read; the quality is chosen afresh.", path));
    return r;
  }
  auto level = [&](const char* key) -> std::optional<int> {
    if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
    const int v = j[key].get<int>();
    // The level table may differ from the one the file was written with; a level it does not have
    // counts as not remembered.
    if (v < 0 || v > TopLevel()) return std::nullopt;
    return v;
  };
  r.chosenLevel = level("chosenLevel");
  r.level = level("level");
  if (j.contains("device") && j["device"].is_string()) r.device = j["device"].get<std::string>();
  if (j.contains("renderScale") && j["renderScale"].is_number()) {
    const float s = j["renderScale"].get<float>();
    if (s >= engine::QualitySettings::kMinRenderScale && s <= 1.f) r.renderScale = s;
  }
  return r;
}

// Fields without a value are left out rather than written as null, so they load as absent again.
void QualitySettingManager::SaveRemembered(const Remembered& r) {
  engine::Json j = engine::Json::object();
  if (r.chosenLevel) j["chosenLevel"] = *r.chosenLevel;
  if (!r.device.empty()) j["device"] = r.device;
  if (r.level) j["level"] = *r.level;
  if (r.renderScale) j["renderScale"] = *r.renderScale;
  const std::string path = engine::Application::persistentDataPath() + kFileName;
  std::string why;
  if (!engine::safefile::WriteAtomically(path, j.dump(2) + "\n", why))
    engine::Log::Warning(fmt::format("Could not write {} ({}); the quality choice is not remembered.", path, why));
}

engine::QualityRung QualitySettingManager::StartingRung(const std::string& device, int ceilingLevel,
                                                        const Remembered& remembered) {
  const auto& ladder = engine::QualityLadder();
  const int ceiling = engine::TopRungForLevel(ceilingLevel);
  int rung = ceiling;
  // An empty driver name never matches, not even an empty remembered one. A remembered level
  // without a scale is taken at full resolution.
  if (remembered.level && !device.empty() && remembered.device == device)
    rung = engine::RungFor(*remembered.level, remembered.renderScale.value_or(1.f));
  else if (engine::IsSoftwareRenderer(device))
    rung = engine::RungFor(0, kSoftwareStartScale);
  // The ceiling has the last word: a remembered rung 5 under a ceiling of rung 3 starts at 3.
  return ladder[static_cast<size_t>(std::min(rung, ceiling))];
}

void QualitySettingManager::Awake() {
  // A second manager, such as one from a reloaded scene, removes its own object and leaves g_live
  // alone.
  if (g_live && g_live != this) {
    engine::Destroy(gameObject());
    return;
  }
  g_live = this;
  if (gameObject()->transform()->parent() == nullptr) engine::DontDestroyOnLoad(gameObject());
}

void QualitySettingManager::Start() {
  // Has to run before the ceiling is worked out: without a player's choice, the ceiling is the
  // level that is current after this call.
  SetQualityBasedOnMemory();
  const Remembered remembered = LoadRemembered();
  const int ceiling = remembered.chosenLevel.value_or(engine::QualitySettings::GetQualityLevel());
  engine::QualitySettings::SetCeilingLevel(ceiling);
  engine::Renderer* renderer = engine::Run::Find<engine::Renderer>();
  // Runs that draw nothing, or only a screenshot, have no frame rate to keep: the memory rule
  // and the player's choice are all there is.
  if (!renderer || !renderer->isOpen() || renderer->drawsOnlyForScreenshots()) {
    // Without a choice the memory rule's level simply stands. adapting_ stays false on this path,
    // which turns Update into a no-op.
    if (remembered.chosenLevel) engine::QualitySettings::SetQualityLevel(ceiling);
    return;
  }
  device_ = renderer->deviceName();
  const engine::QualityRung start = StartingRung(device_, ceiling, remembered);
  adapting_ = true;
  tuning_.budget = renderer->frameBudget();
  // StartingRung hands back the rung's contents, while Apply and state_ work with its index, so it
  // is looked up again here.
  Apply(engine::RungFor(start.level, start.renderScale));
  engine::Log::Info(fmt::format("Graphics quality: {} at {:.0f}% resolution on {}{}.",
                                engine::QualitySettings::current().name, engine::QualitySettings::renderScale() * 100,
                                device_, engine::IsSoftwareRenderer(device_) ? " (software renderer)" : ""));
}

void QualitySettingManager::OnDestroy() {
  // A duplicate destroyed in Awake also ends up here and must not clear the pointer to the live
  // manager.
  if (g_live == this) g_live = nullptr;
}

void QualitySettingManager::Update() {
  if (!adapting_) return;
  engine::Renderer* renderer = engine::Run::Find<engine::Renderer>();
  // Several updates can pass without a new frame; counting the same frame time twice would distort
  // the adaptation.
  if (!renderer || renderer->framesDrawn() == lastFrame_) return;
  lastFrame_ = renderer->framesDrawn();
  const int before = state_.rung;
  // The ceiling is read afresh for each frame, so a choice made in the meantime bounds the very
  // next step.
  state_ = engine::AdaptiveQuality::Next(state_, renderer->lastFrameSeconds(),
                                         engine::TopRungForLevel(engine::QualitySettings::ceilingLevel()), tuning_);
  if (state_.rung != before) {
    Apply(state_.rung);
    engine::Log::Info(fmt::format("Graphics quality {} to {} at {:.0f}% resolution.", state_.rung > before ? "up" : "down",
                                  engine::QualitySettings::current().name, engine::QualitySettings::renderScale() * 100));
    Remember();
  }
}

// Makes a rung current in the settings and in state_ together. The rung must be a valid ladder
// index; it is not checked here.
void QualitySettingManager::Apply(int rung) {
  const engine::QualityRung& r = engine::QualityLadder()[static_cast<size_t>(rung)];
  engine::QualitySettings::SetQualityLevel(r.level);
  engine::QualitySettings::SetRenderScale(r.renderScale);
  state_.rung = rung;
}

void QualitySettingManager::Remember() {
  // Starts from the file's contents to keep the player's chosen level, which this object does not
  // hold itself.
  Remembered r = LoadRemembered();
  r.device = device_;
  r.level = engine::QualitySettings::GetQualityLevel();
  r.renderScale = engine::QualitySettings::renderScale();
  SaveRemembered(r);
}
