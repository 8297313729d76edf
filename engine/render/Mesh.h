#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

// One corner of a triangle.
struct Vertex {
  Vector3 position{0};
  Vector3 normal{0, 1, 0};
  Vector2 uv{0};
  Color color{1, 1, 1, 1};
};

// Triangles in submeshes (one material each) over one vertex list; the shapes the game is made of.
class Mesh final : public GpuResource {
 public:
  Mesh() = default;
  std::string name;
  std::vector<Vertex> vertices;
  // Triangle corner indices, one list per submesh.
  std::vector<std::vector<std::uint32_t>> submeshes;
  // Only ever seen from outside: closed solids whose faces all run the Box's way round. Their
  // back faces are never drawn, which halves what a software renderer has to set up.
  bool closed = false;

  int subMeshCount() const { return static_cast<int>(submeshes.size()); }
  // Appends a quad to a submesh (made if missing); seen from the front, a, b, c, d run clockwise
  // (for a wall facing the viewer: bottom-left, top-left, top-right, bottom-right).
  void AddQuad(int submesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
               const Vector2& uvScale = Vector2(1), const Color& color = colors::White);
  // Appends another mesh moved by a matrix into a submesh.
  void Append(const Mesh& other, const glm::mat4& placement, int submesh);
  // Axis-aligned bounds of the vertices (min, max).
  std::pair<Vector3, Vector3> Bounds() const;

  // Centred unit-free shapes; sizes in metres.
  static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along y, total height including the caps.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 20, int capRings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
  // Horizontal, facing up, in the x-z plane.
  static std::shared_ptr<Mesh> Plane(const Vector2& size = Vector2(10), const Vector2& uvScale = Vector2(1));
  // Vertical, facing -z (towards a camera that looks along +z), in the x-y plane.
  static std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2(1));
};

}  // namespace engine
