#pragma once
#include <functional>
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
  // The full mesh, made only when a level that draws full meshes first draws this object; until
  // then `mesh` is the simple stand-in. For a large mesh that the level playing now never shows
  // (a software renderer plays at the lowest level).
  std::function<std::shared_ptr<Mesh>()> deferredMesh;
  void MakeDeferredMesh() {
    if (!deferredMesh) return;
    if (auto made = deferredMesh()) mesh = std::move(made);
    deferredMesh = nullptr;
  }
};

}  // namespace engine
