#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Marks its object's shape as geometry for the navigation mesh: a flat quad (walkable ground) or
// a box (walkable on top, its sides block). The shape follows the object's transform; while the
// component is active and enabled the mesh is baked with it.
class NavMeshSurface final : public Behaviour {
 public:
  enum class Shape { Quad, Box };

  NavMeshSurface() = default;

  // Quad: size.x by size.z in the object's local x-z plane. Box: size.x by size.y by size.z.
  Shape shape = Shape::Quad;
  Vector3 size{1.0f, 1.0f, 1.0f};
  Vector3 center{0.0f};  // local offset of the shape's centre

  // Sets a walkable quad covering [minX, maxX] x [minZ, maxZ] at the object's height.
  void SetQuadBounds(float minX, float maxX, float minZ, float maxZ);

  // World-space triangles of the shape, three points each (a box has no bottom face).
  std::vector<Vector3> Triangles() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
