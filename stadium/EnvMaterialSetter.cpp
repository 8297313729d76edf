/*
 * Builds a level's stadium material set from its JSON asset. Each group is read through a small
 * functor that looks up one key at a time, so a missing group or material leaves null pointers
 * while the rest is still read.
 */
#include "stadium/EnvMaterialSetter.h"

#include "engine/core/Log.h"
#include "stadium/StadiumJson.h"

namespace {

constexpr const char* kAsset = "EnvMaterialSetter";

struct Reader {
  const engine::Json& group;
  MaterialPtr operator()(const char* key) const { return stadium_json::ReadMaterial(group, key, kAsset); }
};

// Returns a reference because Reader stores only a reference. The static empty object outlives the
// call, and a key looked up in it gives a null material.
const engine::Json& Group(const engine::Json& json, const char* key) {
  static const engine::Json empty = engine::Json::object();
  const auto it = json.find(key);
  return it != json.end() && it->is_object() ? *it : empty;
}

}  // namespace

std::shared_ptr<EnvMaterialSetter> EnvMaterialSetter::FromJson(const engine::Json& json) {
  auto set = std::make_shared<EnvMaterialSetter>();
  if (!json.is_object()) {
    engine::Log::Error("EnvMaterialSetter: the asset should be an object; it is empty.");
    return set;
  }
  {
    const Reader m{Group(json, "seatsLeftRight")};
    // The values fill the struct by position, so their order must follow the member declarations:
    // all share one pointer type, and a swap would compile yet put materials in the wrong slots.
    // Key lookup is case-sensitive, and this group spells BarrierForSeats with a capital.
    set->seatsLeftRight = {m("BarrierForSeats"), m("seatingStandBaseColor"), m("allChairs"), m("barrierBase"),
                           m("seatingBaseColor"), m("walkingStairs"), m("walkingStairsColor"), m("seatStairsWhite"),
                           m("stairsBaseColor")};
  }
  {
    const Reader m{Group(json, "seatsTopBottom")};
    set->seatsTopBottom = {m("allChairs"), m("barrierForSeats"), m("barrierBase"), m("walingStairsColor"),
                           m("seatSitingBaseColor"), m("walkingStairs"), m("door"), m("seatStairWhite"),
                           m("seatingBaseColor"), m("pickleBillBoard"), m("stairs_baseColor")};
  }
  {
    const Reader m{Group(json, "bottomSeats")};
    set->bottomSeats = {m("barrierForSeats"), m("seatSitingBaseColor"), m("stands_Panel1"), m("standBase"),
                        m("allChairs"), m("walkingStairsColor"), m("pickleBillboard"), m("seatStairsWhite")};
  }
  const Reader top{json};
  set->flagBase = top("flagBase");
  set->casualSportBoxMat = top("casualSportBoxMat");
  set->groundDetail = top("groundDetail");
  const Reader court{Group(json, "courtDetails")};
  set->courtDetails = {court("outsideMaterial"), court("kitchenMaterial")};
  return set;
}
