#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter final : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
  std::shared_ptr<Mesh> mesh;
  // A cheaper stand-in with the same submeshes, drawn instead at the quality levels that ask
  // for simple meshes (a crowd of few triangles); none: the mesh itself.
  std::shared_ptr<Mesh> simpleMesh;
};

}  // namespace engine
