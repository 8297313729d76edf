/*
 * Loads the selected level's asset once in Start and spreads it over the scene: textures go into
 * materials, colours onto the court's shared materials, and two templates become four stands.
 * Update adds up match time and shows it on two labels, formatting new text only when the reading
 * changes. Without a level asset the dressing is skipped, but the clock still runs.
 */
#include "stadium/CourtGenerator.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "data/RuntimeVariables.h"
#include "rally/GameActions.h"
#include "stadium/LevelAssets.h"

namespace {
constexpr float kHalfTurn = 180.f;
}

void CourtGenerator::Start() {
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  if (!runtime) engine::Log::Warning("CourtGenerator: there is no RuntimeVariables; level 0 is dressed.");
  const int level = runtime ? runtime->currentLevelSelected : 0;
  currentLevel = level_assets::Load<LevelMatTexture>(level_assets::kTextures, level);
  // Set before the asset check, so this object stays reachable through RuntimeVariables even when
  // there is nothing to dress.
  if (runtime) runtime->courtShader = this;
  if (!currentLevel) return;
  currentLevel->AssignTexturesToMaterials();
  ColorAssign(currentLevel->outerCourtColor, currentLevel->kitchenCourtColor);
  GenerateCourt();
}

void CourtGenerator::Update() {
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  // Outside a match the timer keeps its value and the labels are left alone.
  if (!runtime || !runtime->isMatchStarted) return;
  timer_ += engine::Time::deltaTime();
  // The clock shows whole seconds: its text is written out again only when they change. From
  // zero up, the reading is a function of the whole seconds alone (each of its parts steps at a
  // whole second), so within the second last read it stands.
  const float whole = std::floor(timer_);
  // Going from 59.98 to 60.01 moves the floor from 59 to 60 and asks for a new reading; 60.9 does
  // not. clockWhole_ starts at 0, which the first second would match, so clockShown_ is what
  // forces the first text out.
  if (!clockShown_ || !(whole >= 0.f && whole == clockWhole_)) {
    const GameActions::ClockReading reading = GameActions::ReadClock(timer_);
    if (!clockShown_ || !(reading == clockReading_)) {
      clockText_ = GameActions::FormatTime(reading, false);
      clockReading_ = reading;
      clockShown_ = true;
    }
    clockWhole_ = whole;
  }
  // Compared with the label itself, so a label assigned late or overwritten elsewhere is corrected
  // on the next match frame.
  if (timerTxt1 && timerTxt1->text() != clockText_) timerTxt1->set_text(clockText_);
  if (timerTxt2 && timerTxt2->text() != clockText_) timerTxt2->set_text(clockText_);
}

void CourtGenerator::SetDepthOfField(bool enable) {
  if (!globalVolume || !globalVolume->profile) return;
  std::shared_ptr<engine::DepthOfField> dof;
  if (globalVolume->profile->TryGetDepthOfField(dof)) dof->active = enable;
}

void CourtGenerator::ColorAssign(const engine::Color& outerColor, const engine::Color& kitchenColor) {
  if (courtMaterial) {
    const auto& court = courtMaterial->sharedMaterials();
    // The materials are changed in place, so whatever else shares them takes the new colour too. A
    // missing or null slot is skipped without affecting the other.
    if (court.size() > 0 && court[0]) court[0]->color = outerColor;
    if (court.size() > 1 && court[1]) court[1]->color = kitchenColor;
  }
  if (courtGround) {
    if (auto ground = courtGround->sharedMaterial()) ground->color = kitchenColor;
  }
}

// Returns null when the template is unset, nothing is made or the component is missing; callers
// then skip the materials for that stand and go on with the next. In the last case the made object
// stays in the scene as a child.
template <class Piece>
Piece* CourtGenerator::MakePiece(const std::shared_ptr<engine::Template>& prefab, const char* name, float yaw) {
  if (!prefab) {
    engine::Log::Error(fmt::format("CourtGenerator: the template of the \"{}\" stand is not set.", name));
    return nullptr;
  }
  engine::GameObject* made = engine::Instantiate(*prefab, transform());
  if (!made) return nullptr;
  made->set_name(name);
  // Every stand sits on the parent's origin, so the turn alone decides its side: template geometry
  // at (0, 0, 10) ends up at (0, 0, -10) with a yaw of 180.
  made->transform()->set_localPosition(engine::Vector3(0));
  made->transform()->set_localRotation(engine::math::Euler(0, yaw, 0));
  Piece* piece = made->GetComponent<Piece>();
  if (!piece) engine::Log::Error(fmt::format("CourtGenerator: the \"{}\" stand's template has no stand component.", name));
  return piece;
}

void CourtGenerator::GenerateCourt() {
  if (!currentLevel) return;
  const LevelMatTexture& level = *currentLevel;
  // An unset frontSeating gives an empty list, so the front and back stands are still built and
  // still receive the banner material.
  const auto seating = ExtractMaterials(level.frontSeating ? *level.frontSeating : std::vector<MeshMaterial>{});
  const auto top = ExtractMaterials(level.LeftSeating_Top);
  const auto bottom = ExtractMaterials(level.LeftSeating_Bottom);
  frontPart_ = MakePiece<MeshPart>(frontPrefab, "Front", 0.f);
  if (frontPart_) frontPart_->AssignMaterials(seating, level.banner.mat);
  back_ = MakePiece<MeshPart>(frontPrefab, "Back", kHalfTurn);
  if (back_) back_->AssignMaterials(seating, level.banner.mat);
  // Both sides use the left-hand lists: there is no separate right-hand set.
  leftSide_ = MakePiece<SideMeshes>(sidePrefab, "Left", kHalfTurn);
  if (leftSide_) leftSide_->AssignMaterials(top, bottom, level.billBoardTop.mat, level.billBoardBottom.mat);
  rightSide_ = MakePiece<SideMeshes>(sidePrefab, "Right", 0.f);
  if (rightSide_) rightSide_->AssignMaterials(top, bottom, level.billBoardTop.mat, level.billBoardBottom.mat);
}

// Flattens the rows and drops gaps: rows {A, null}, unset and {B} give A, B. An index in the
// result therefore need not match a row or entry number.
std::vector<std::shared_ptr<engine::Material>> CourtGenerator::ExtractMaterials(const std::vector<MeshMaterial>& rows) {
  std::vector<std::shared_ptr<engine::Material>> out;
  for (const MeshMaterial& row : rows) {
    if (!row.matAndTexture) continue;
    for (const MatAndTexture& entry : *row.matAndTexture)
      if (entry.mat) out.push_back(entry.mat);
  }
  return out;
}
