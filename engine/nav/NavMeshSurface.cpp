/*
 * Turns the component's shape into world-space triangles and tells the run's navigation mesh when
 * surfaces come or go. Triangles passes each corner through the object's transform when called,
 * and SetQuadBounds goes the other way, from world bounds to the local size and center that
 * Triangles reads.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"

namespace engine {

void NavMeshSurface::SetQuadBounds(float minX, float maxX, float minZ, float maxZ) {
  shape = Shape::Quad;
  // With minX 2, maxX 6 and scale.x 2, size.x becomes 2; a zero scale divides by 1 to keep the
  // size finite.
  Vector3 scale = transform()->lossyScale();
  Vector3 p = transform()->position();
  // The bounds are world x-z; the shape is local, so undo the object's own placement.
  size = Vector3((maxX - minX) / (scale.x != 0.0f ? scale.x : 1.0f), 0.0f, (maxZ - minZ) / (scale.z != 0.0f ? scale.z : 1.0f));
  center = transform()->InverseTransformPoint(Vector3((minX + maxX) * 0.5f, p.y, (minZ + maxZ) * 0.5f));
}

std::vector<Vector3> NavMeshSurface::Triangles() const {
  const Transform* t = transform();
  Vector3 h = size * 0.5f;
  auto at = [&](float x, float y, float z) { return t->TransformPoint(center + Vector3(x, y, z)); };
  std::vector<Vector3> out;
  // Splits a-b-c-d into a-b-c and a-c-d, so corners must go round the rim in order; for positive
  // sizes the orders below face each box side outward in local space.
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) { out.insert(out.end(), {a, b, c, a, c, d}); };
  if (shape == Shape::Quad) {
    quad(at(-h.x, 0, -h.z), at(-h.x, 0, h.z), at(h.x, 0, h.z), at(h.x, 0, -h.z));
    return out;
  }
  quad(at(-h.x, h.y, -h.z), at(-h.x, h.y, h.z), at(h.x, h.y, h.z), at(h.x, h.y, -h.z));  // top
  quad(at(-h.x, -h.y, -h.z), at(-h.x, h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, -h.y, -h.z));
  quad(at(-h.x, -h.y, h.z), at(h.x, -h.y, h.z), at(h.x, h.y, h.z), at(-h.x, h.y, h.z));
  quad(at(-h.x, -h.y, -h.z), at(-h.x, -h.y, h.z), at(-h.x, h.y, h.z), at(-h.x, h.y, -h.z));
  quad(at(h.x, -h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, h.y, h.z), at(h.x, -h.y, h.z));
  return out;
}

void NavMeshSurface::OnEnable() { Run::Get<NavMesh>().AddSurface(this); }
void NavMeshSurface::OnDisable() {
  if (auto* nav = Run::Find<NavMesh>()) nav->SurfacesChanged();
}

}  // namespace engine
