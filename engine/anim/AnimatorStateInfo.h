#pragma once
#include <string>
#include <string_view>

#include "engine/anim/AnimatorHash.h"

namespace engine {

// What an animator layer is playing: the state's name, its clip length and how far it has got.
struct AnimatorStateInfo {
  std::string name;
  int shortNameHash = 0;
  // Loops of the clip played since the state was entered; the integer part counts whole loops,
  // and a clip that holds keeps growing past 1.
  float normalizedTime = 0.0f;
  float length = 0.0f;
  bool loop = false;
  float speed = 1.0f;

  bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
  // A name written out in code is compared with no string made for it, lengths first.
  bool IsName(const char* stateName) const {
    return !name.empty() && std::string_view(name) == std::string_view(stateName);
  }
  bool IsName(int nameHash) const { return !name.empty() && shortNameHash == nameHash; }
};

}  // namespace engine
