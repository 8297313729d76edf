#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"

namespace engine {

// Bones of a humanoid skeleton that game code asks for by meaning.
enum class HumanBodyBones { Hips, Spine, Chest, Head, RightUpperArm, RightLowerArm, RightHand, LeftUpperArm, LeftLowerArm, LeftHand };

// A skeleton description: which child object of the animator's object is which bone.
class Avatar {
 public:
  Avatar() = default;
  // Reads {"name": ..., "bones": {"RightHand": "Body/Arm/Hand", ...}}; unknown bones are logged.
  static std::shared_ptr<Avatar> FromJson(const Json& json);
  // The bone's name for data files ("RightHand"), and back; false when the name is unknown.
  static const char* BoneName(HumanBodyBones bone);
  static bool ParseBone(const std::string& name, HumanBodyBones& out);

  std::string name;
  // Path of each mapped bone below the animator's object ('/' between child names).
  std::map<HumanBodyBones, std::string> bones;
};

}  // namespace engine
