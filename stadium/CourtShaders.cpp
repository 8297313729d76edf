/*
 * Loads a level's material set and deals it out to the stadium's renderers as ordered lists. Start
 * does this after a short wait for the environment in the save record, while SetEnv does it at
 * once for the level in RuntimeVariables. Both fall back to level 0 without their source, and both
 * keep the set already held if loading yields none.
 */
#include "stadium/CourtShaders.h"

#include "data/GameDataAccessor.h"
#include "engine/core/Log.h"
#include "data/RuntimeVariables.h"
#include "stadium/LevelAssets.h"

void CourtShaders::Start() { StartCoroutine(StartRoutine()); }

engine::Routine CourtShaders::StartRoutine() {
  // Not fatal: the routine goes on, since the load below can still supply a set.
  if (!currentEnvMat) {
    engine::Log::Error("EnvMaterialSetter is not assigned!");
    co_await engine::NextFrame();
  }
  co_await engine::Wait(applyDelay_);
  // Read after the wait, so a selection stored in the meantime counts.
  const auto& record = GameDataAccessor::gameData;
  const int level = record ? record->lastEnvSelected : 0;
  if (auto set = level_assets::Load<EnvMaterialSetter>(level_assets::kMaterials, level)) currentEnvMat = std::move(set);
  ApplyMaterials();
}

void CourtShaders::SetEnv() {
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  const int level = runtime ? runtime->currentLevelSelected : 0;
  if (auto set = level_assets::Load<EnvMaterialSetter>(level_assets::kMaterials, level)) currentEnvMat = std::move(set);
  ApplyMaterials();
}

void CourtShaders::ApplyMaterials() {
  if (!currentEnvMat) return;
  const EnvMaterialSetter& set = *currentEnvMat;
  // Both renderers of a pair must be set; if one is missing, the other keeps its materials.
  if (stadiumSeatsLeft && stadiumSeatsRight) {
    const auto list = GetSeatMaterials(set.seatsLeftRight);
    stadiumSeatsLeft->set_materials(list);
    stadiumSeatsRight->set_materials(list);
  }
  if (stadiumSeatsTop && stadiumSeatsBottom) {
    const auto list = GetSeatMaterialsTopBottom(set.seatsTopBottom);
    stadiumSeatsTop->set_materials(list);
    stadiumSeatsBottom->set_materials(list);
  }
  if (bottomSeatLeft && bottomSeatRight) {
    const auto list = GetBottomSeatMaterials(set.bottomSeats);
    bottomSeatLeft->set_materials(list);
    bottomSeatRight->set_materials(list);
  }
  for (const auto& flag : allFlags)
    if (flag) flag->set_materials({set.flagBase});
  if (courtDetail) courtDetail->set_materials(GetCourtColors(set.courtDetails));
  if (groundDetail) groundDetail->set_materials({set.groundDetail});
}

// Position in the list is the material slot. An unset field stays as an empty entry, so the later
// ones do not shift.
std::vector<MaterialPtr> CourtShaders::GetSeatMaterials(const StadiumSeats& s) {
  return {s.BarrierForSeats, s.seatingStandBaseColor, s.allChairs, s.barrierBase, s.seatingBaseColor,
          s.walkingStairs, s.walkingStairsColor, s.seatStairsWhite, s.stairsBaseColor};
}

// The three seat lists are not interchangeable: allChairs is at index 2 for left and right, 0 here
// and 4 for the bottom seats.
std::vector<MaterialPtr> CourtShaders::GetSeatMaterialsTopBottom(const StadiumSeatsTopBottom& s) {
  return {s.allChairs, s.barrierForSeats, s.barrierBase, s.walingStairsColor, s.seatSitingBaseColor, s.walkingStairs,
          s.door, s.seatStairWhite, s.seatingBaseColor, s.pickleBillBoard, s.stairs_baseColor};
}

std::vector<MaterialPtr> CourtShaders::GetBottomSeatMaterials(const BottomSeats& s) {
  return {s.barrierForSeats, s.seatSitingBaseColor, s.stands_Panel1, s.standBase,
          s.allChairs, s.walkingStairsColor, s.pickleBillboard, s.seatStairsWhite};
}

// Outside first, kitchen second, the same slot order that CourtGenerator::ColorAssign relies on.
std::vector<MaterialPtr> CourtShaders::GetCourtColors(const CourtColor& c) { return {c.outsideMaterial, c.kitchenMaterial}; }
