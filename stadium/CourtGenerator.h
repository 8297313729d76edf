#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/CourtDresser.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Volume.h"
#include "engine/ui/Text.h"
#include "rally/GameActions.h"
#include "stadium/LevelMatTexture.h"
#include "stadium/MeshPart.h"
#include "stadium/SideMeshes.h"

// Dresses the backdrop for the visit's level: the stand pictures, the court colours and the
// four stands around the court; runs the two stadium clocks while a match is on and switches
// the depth of field for the menus and the pause.
class CourtGenerator : public CourtDresser {
 public:
  CourtGenerator() = default;

  // The scene's global volume; its profile may hold a depth-of-field override.
  engine::Ref<engine::Volume> globalVolume;
  // The level's asset, loaded at the first frame.
  std::shared_ptr<LevelMatTexture> currentLevel;
  // The stand used for the front and back (its root carries a MeshPart), and the one for the
  // two sides (a SideMeshes).
  std::shared_ptr<engine::Template> frontPrefab;
  std::shared_ptr<engine::Template> sidePrefab;
  // The court surface (materials: outer, kitchen) and the ground around it.
  engine::Ref<engine::MeshRenderer> courtMaterial;
  engine::Ref<engine::MeshRenderer> courtGround;
  engine::Ref<engine::Text> timerTxt1;
  engine::Ref<engine::Text> timerTxt2;

  // Switches the depth-of-field override when the profile has one; nothing otherwise.
  void SetDepthOfField(bool enable) override;
  // Colours the court's shared materials (outer, kitchen) and the ground's (kitchen).
  void ColorAssign(const engine::Color& outerColor, const engine::Color& kitchenColor);
  // Builds the four stands as children, each at local zero: "Front", "Back" (half a turn),
  // "Left" (half a turn), "Right".
  void GenerateCourt();
  // Every set material of every row, in row order then entry order.
  static std::vector<std::shared_ptr<engine::Material>> ExtractMaterials(const std::vector<MeshMaterial>& rows);

  MeshPart* frontPart() const { return frontPart_.get(); }
  MeshPart* back() const { return back_.get(); }
  SideMeshes* leftSide() const { return leftSide_.get(); }
  SideMeshes* rightSide() const { return rightSide_.get(); }
  float timer() const { return timer_; }

  void Start() override;
  void Update() override;

 private:
  template <class Piece>
  Piece* MakePiece(const std::shared_ptr<engine::Template>& prefab, const char* name, float yaw);

  engine::Ref<MeshPart> frontPart_;
  engine::Ref<MeshPart> back_;
  engine::Ref<SideMeshes> leftSide_;
  engine::Ref<SideMeshes> rightSide_;
  // Seconds of this load counted while a match runs.
  float timer_ = 0.f;
  // The clock's last reading and its text.
  bool clockShown_ = false;
  GameActions::ClockReading clockReading_;
  // The whole seconds the reading was last worked out at.
  float clockWhole_ = 0.f;
  std::string clockText_;
};
