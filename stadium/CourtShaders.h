#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "stadium/EnvMaterialSetter.h"

// The renderers of a stadium template, given the level's material set shortly after the
// stadium appears.
class CourtShaders : public engine::Behaviour {
 public:
  CourtShaders() = default;

  // The material set; replaced from the saved level at the first frame.
  std::shared_ptr<EnvMaterialSetter> currentEnvMat;
  engine::Ref<engine::MeshRenderer> stadiumSeatsLeft, stadiumSeatsRight;
  engine::Ref<engine::MeshRenderer> stadiumSeatsTop, stadiumSeatsBottom;
  engine::Ref<engine::MeshRenderer> bottomSeatLeft, bottomSeatRight;
  engine::Ref<engine::MeshRenderer> groundDetail;
  // Court markings; two materials: outside, kitchen.
  engine::Ref<engine::MeshRenderer> courtDetail;
  // Dressing of its own that no material step touches.
  engine::Ref<engine::MeshRenderer> casualSportBox, netCloth;
  std::vector<engine::Ref<engine::MeshRenderer>> allFlags;

  // Loads the set of the visit's level instead of the saved one, then applies it.
  void SetEnv();
  // Gives each renderer its own copies of the set's materials; unset renderers are skipped pair
  // by pair.
  void ApplyMaterials();

  static std::vector<MaterialPtr> GetSeatMaterials(const StadiumSeats& s);
  static std::vector<MaterialPtr> GetSeatMaterialsTopBottom(const StadiumSeatsTopBottom& s);
  static std::vector<MaterialPtr> GetBottomSeatMaterials(const BottomSeats& s);
  static std::vector<MaterialPtr> GetCourtColors(const CourtColor& c);

  void Start() override;

 private:
  engine::Routine StartRoutine();
  // The wait after the stadium appears before its materials are set.
  float applyDelay_ = 0.01f;
};
