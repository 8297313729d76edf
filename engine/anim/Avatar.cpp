/*
 * Builds an avatar from JSON by matching bone names against one fixed table and storing a path for
 * each bone. Entries with an unknown bone or a non-string path are logged and skipped, and only an
 * asset that is not an object gives null.
 */
#include "engine/anim/Avatar.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Serves both directions, name to bone and back; a bone missing here could not be loaded from
// data.
constexpr std::array<std::pair<HumanBodyBones, const char*>, 10> kBoneNames = {{
    {HumanBodyBones::Hips, "Hips"},
    {HumanBodyBones::Spine, "Spine"},
    {HumanBodyBones::Chest, "Chest"},
    {HumanBodyBones::Head, "Head"},
    {HumanBodyBones::RightUpperArm, "RightUpperArm"},
    {HumanBodyBones::RightLowerArm, "RightLowerArm"},
    {HumanBodyBones::RightHand, "RightHand"},
    {HumanBodyBones::LeftUpperArm, "LeftUpperArm"},
    {HumanBodyBones::LeftLowerArm, "LeftLowerArm"},
    {HumanBodyBones::LeftHand, "LeftHand"},
}};
}  // namespace

const char* Avatar::BoneName(HumanBodyBones bone) {
  for (auto& [b, n] : kBoneNames)
    if (b == bone) return n;
  return "";
}

// Needs the exact spelling; out is written only on success.
bool Avatar::ParseBone(const std::string& name, HumanBodyBones& out) {
  for (auto& [b, n] : kBoneNames)
    if (name == n) {
      out = b;
      return true;
    }
  return false;
}

std::shared_ptr<Avatar> Avatar::FromJson(const Json& json) {
  if (!json.is_object()) {
    Log::Error("Avatar: the asset is not a JSON object");
    return nullptr;
  }
  auto a = std::make_shared<Avatar>();
  if (auto it = json.find("name"); it != json.end() && it->is_string()) a->name = it->get<std::string>();
  if (auto it = json.find("bones"); it != json.end() && it->is_object())
    for (auto& [key, value] : it->items()) {
      HumanBodyBones bone;
      if (!ParseBone(key, bone) || !value.is_string()) {
        Log::Warning(fmt::format("Avatar '{}': skipped the bone entry '{}'", a->name, key));
        continue;
      }
      // The path is stored as given, with no check that such a child exists.
      a->bones[bone] = value.get<std::string>();
    }
  // An avatar without any bones is still a valid result.
  return a;
}

}  // namespace engine
