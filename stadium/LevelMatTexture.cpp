/*
 * Reads a level's court colours and stand pictures from JSON, then on request puts the pictures
 * into the stand materials. Reading looks up the materials by name in StadiumMaterials and builds
 * textures with StadiumTextures, but changes no material; that happens in
 * AssignTexturesToMaterials. Since the materials are shared between levels, the level assigned
 * last decides what they show.
 */
#include "stadium/LevelMatTexture.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "stadium/StadiumJson.h"
#include "stadium/StadiumMaterials.h"
#include "stadium/StadiumTextures.h"

namespace {

constexpr const char* kAsset = "LevelMatTexture";

// Either half may stay null: a wrong shape for the whole entry or a non-string material name is
// passed over silently here, and the assign step deals with the gap.
MatAndTexture ReadEntry(const engine::Json& json) {
  MatAndTexture entry;
  if (!json.is_object()) return entry;
  if (const auto mat = json.find("mat"); mat != json.end() && mat->is_string())
    entry.mat = StadiumMaterials::Shared(mat->get<std::string>());
  if (const auto tex = json.find("texture"); tex != json.end() && !tex->is_null())
    entry.texture = StadiumTextures::Make(*tex);
  return entry;
}

std::vector<MeshMaterial> ReadRows(const engine::Json& json) {
  std::vector<MeshMaterial> rows;
  if (!json.is_array()) return rows;
  for (const auto& r : json) {
    // A row is added even when it has no usable entry list, so row numbers in later warnings match
    // positions in the asset. An empty list is different: it gives an engaged optional with no
    // entries and no warning.
    MeshMaterial row;
    const auto entries = r.is_object() ? r.find("matAndTexture") : r.end();
    if (r.is_object() && entries != r.end() && entries->is_array()) {
      row.matAndTexture.emplace();
      for (const auto& e : *entries) row.matAndTexture->push_back(ReadEntry(e));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Both pointers must be non-null; the callers check this first. The two slots share one texture
// object.
void AssignPicture(const std::shared_ptr<engine::Material>& mat, const std::shared_ptr<engine::Texture>& texture) {
  mat->set_mainTexture(texture);
  mat->SetTexture(engine::Material::kEmissionMap, texture);
}

}  // namespace

void LevelMatTexture::AssignTexturesToMaterials() {
  // Without a front seating list nothing at all is assigned, side seating and banners included. An
  // empty list passes this test and the other parts are still assigned.
  if (!frontSeating) {
    engine::Log::Warning("Front seating array is null!");
    return;
  }
  // Order matters when two entries name the same material: both write to one shared object, so the
  // later call's picture stays.
  AssignFrontSeatingMaterials(*frontSeating);
  AssignFrontSeatingMaterials(LeftSeating_Top);
  AssignFrontSeatingMaterials(LeftSeating_Bottom);
  BannerMaterialAssign(banner);
  BannerMaterialAssign(billBoardTop);
  BannerMaterialAssign(billBoardBottom);
}

void LevelMatTexture::AssignFrontSeatingMaterials(const std::vector<MeshMaterial>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].matAndTexture) {
      engine::Log::Warning(fmt::format("Row {0} has null matAndTexture array!", i));
      continue;
    }
    const auto& entries = *rows[i].matAndTexture;
    for (size_t k = 0; k < entries.size(); ++k) {
      const MatAndTexture& e = entries[k];
      // An incomplete entry is skipped, so its material keeps whatever picture it already had; if
      // both halves are missing, both warnings are logged.
      if (e.mat && e.texture) {
        AssignPicture(e.mat, e.texture);
        continue;
      }
      if (!e.mat) engine::Log::Warning(fmt::format("Material is null at Row {0}, Index {1}", i, k));
      if (!e.texture) engine::Log::Warning(fmt::format("Texture is null at Row {0}, Index {1}", i, k));
    }
  }
}

void LevelMatTexture::BannerMaterialAssign(const MatAndTexture& entry) {
  // A banner without both halves has nothing to assign.
  if (entry.mat && entry.texture) AssignPicture(entry.mat, entry.texture);
}

std::shared_ptr<LevelMatTexture> LevelMatTexture::FromJson(const engine::Json& json) {
  auto level = std::make_shared<LevelMatTexture>();
  if (!json.is_object()) {
    engine::Log::Error("LevelMatTexture: the asset should be an object; it is empty.");
    return level;
  }
  if (json.contains("banner")) level->banner = ReadEntry(json["banner"]);
  // The array check here keeps a missing or misshapen list as none, whereas the side seating lists
  // simply end up empty.
  if (json.contains("frontSeating") && json["frontSeating"].is_array()) level->frontSeating = ReadRows(json["frontSeating"]);
  if (json.contains("billBoardTop")) level->billBoardTop = ReadEntry(json["billBoardTop"]);
  if (json.contains("billBoardBottom")) level->billBoardBottom = ReadEntry(json["billBoardBottom"]);
  if (json.contains("LeftSeating_Top")) level->LeftSeating_Top = ReadRows(json["LeftSeating_Top"]);
  if (json.contains("LeftSeating_Bottom")) level->LeftSeating_Bottom = ReadRows(json["LeftSeating_Bottom"]);
  // Uses the same reader as the colours-only path, so both give identical colours for one asset,
  // with white and a warning for a missing or malformed one.
  const auto colours = LevelCourtColours::FromJson(json);
  level->outerCourtColor = colours->outerCourtColor;
  level->kitchenCourtColor = colours->kitchenCourtColor;
  return level;
}

std::shared_ptr<LevelCourtColours> LevelCourtColours::FromJson(const engine::Json& json) {
  auto colours = std::make_shared<LevelCourtColours>();
  if (!json.is_object()) return colours;
  colours->outerCourtColor = stadium_json::ReadColor(json, "outerCourtColor", colours->outerCourtColor, kAsset);
  colours->kitchenCourtColor = stadium_json::ReadColor(json, "kitchenCourtColor", colours->kitchenCourtColor, kAsset);
  return colours;
}
