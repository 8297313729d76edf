#pragma once
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

// Reading the stadium's data assets: colours and the materials they describe.
namespace stadium_json {

// "#RRGGBB" or "#RRGGBBAA"; the fallback (with a warning naming the key) for anything else.
engine::Color ReadColor(const engine::Json& json, const char* key, const engine::Color& fallback, const std::string& asset);
// A material described as {"color": "#RRGGBB", "shader": "Lit"|"Unlit", "name": ...,
// "depthOffset": n}, or none
// for null or a missing key; a wrong shape is a warning and gives none.
std::shared_ptr<engine::Material> ReadMaterial(const engine::Json& json, const char* key, const std::string& asset);

}  // namespace stadium_json
