#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"

namespace engine {
class Avatar;
}

// One character's skeleton description and body template.
struct PlayerAvatarAndMesh {
  std::shared_ptr<engine::Avatar> playerAvatar;
  std::shared_ptr<engine::Template> playerMesh;
};

// The asset ("MeshWithAvatar") that gives every character index its avatar and body.
class MeshWithAvatar {
 public:
  MeshWithAvatar() = default;

  // Entry i belongs to character i.
  std::vector<PlayerAvatarAndMesh> playerAvatarAndMeshList;

  // Reads {"playerAvatarAndMeshList": [{"playerAvatar": <avatar asset path>, "playerMesh":
  // <template path>}, ...]}; a path that names nothing is logged and leaves that part empty.
  static std::shared_ptr<MeshWithAvatar> FromJson(const engine::Json& json);
};
