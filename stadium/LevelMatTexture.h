#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

// One shared stand material and the picture a level puts into it.
struct MatAndTexture {
  std::shared_ptr<engine::Material> mat;
  std::shared_ptr<engine::Texture> texture;
};

// One row of a stand's seating materials; none when the asset gave the row no entry list.
class MeshMaterial {
 public:
  MeshMaterial() = default;
  std::optional<std::vector<MatAndTexture>> matAndTexture;
};

// A level's court colours alone, read from its asset without drawing its pictures (what the
// level previews need of every level).
struct LevelCourtColours {
  engine::Color outerCourtColor{1, 1, 1, 1};
  // Also the colour of the ground around the court.
  engine::Color kitchenCourtColor{1, 1, 1, 1};
  static std::shared_ptr<LevelCourtColours> FromJson(const engine::Json& json);
};

// A level's court colours and the pictures of its stands ("Level_Mat_Textures/Level_<n>").
// The stand materials are shared by every level; each level supplies its own pictures for them.
class LevelMatTexture {
 public:
  LevelMatTexture() = default;

  MatAndTexture banner;
  // None when the asset has no list (the texture step then stops with a warning).
  std::optional<std::vector<MeshMaterial>> frontSeating;
  MatAndTexture billBoardTop;
  MatAndTexture billBoardBottom;
  std::vector<MeshMaterial> LeftSeating_Top;
  std::vector<MeshMaterial> LeftSeating_Bottom;
  engine::Color outerCourtColor{1, 1, 1, 1};
  // Also the colour of the ground around the court.
  engine::Color kitchenCourtColor{1, 1, 1, 1};

  // Puts each entry's picture into its material, as the main texture and the emission map.
  void AssignTexturesToMaterials();
  void AssignFrontSeatingMaterials(const std::vector<MeshMaterial>& rows);
  void BannerMaterialAssign(const MatAndTexture& entry);

  // Materials are named ({"mat": "FrontSeats"}) and shared for the run; pictures are generated
  // from their description ({"texture": {"pattern": "seats", ...}}, see StadiumTextures).
  static std::shared_ptr<LevelMatTexture> FromJson(const engine::Json& json);
};
