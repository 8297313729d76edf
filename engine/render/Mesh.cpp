/*
 * Builds triangle lists in memory, either by adding to an existing mesh or by making whole shapes.
 * Flat shapes go through AddQuad; round ones turn a profile about the y axis in Lathe, and the
 * cylinder then gets its two ends from Disc. New vertices go at the end of the one shared list, so
 * each builder notes the list's size first and offsets its indices by it. AddQuad and Append
 * finish with MarkDirty; code that edits the vertices directly has to call it itself.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {

namespace {
// Finds a submesh's index list, making it and any gap before it: asking for 2 on an empty mesh
// creates lists 0, 1 and 2. A negative index means 0. The reference holds only until submeshes
// grows again.
std::vector<std::uint32_t>& Sub(Mesh& m, int submesh) {
  if (submesh < 0) submesh = 0;
  if (static_cast<int>(m.submeshes.size()) <= submesh) m.submeshes.resize(static_cast<size_t>(submesh) + 1);
  return m.submeshes[static_cast<size_t>(submesh)];
}

// Faces are drawn from both sides, so the winding only has to be consistent.
void Tri(std::vector<std::uint32_t>& idx, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  idx.push_back(a);
  idx.push_back(b);
  idx.push_back(c);
}
}  // namespace

void Mesh::AddQuad(int submesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                   const Vector2& uvScale, const Color& color) {
  auto& idx = Sub(*this, submesh);
  // Taken from a, b and c alone, so d has to lie in their plane. With the corners clockwise from
  // the front, this order of the cross product points the normal at the viewer.
  const Vector3 n = math::Normalized(glm::cross(b - a, c - a));
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({a, n, Vector2(0, 0), color});
  vertices.push_back({b, n, Vector2(uvScale.x, 0), color});
  vertices.push_back({c, n, Vector2(uvScale.x, uvScale.y), color});
  vertices.push_back({d, n, Vector2(0, uvScale.y), color});
  // The two triangles share the diagonal from a to c: with four vertices already there, they are
  // 4, 5, 6 and 4, 6, 7.
  Tri(idx, base, base + 1, base + 2);
  Tri(idx, base, base + 2, base + 3);
  MarkDirty();
}

void Mesh::Append(const Mesh& other, const glm::mat4& placement, int submesh) {
  auto& idx = Sub(*this, submesh);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals at right angles to a surface stretched unevenly. Scaling x
  // by 2 turns the slope (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0),
  // still perpendicular; the plain matrix would give (2, 1, 0), which is not.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (const Vertex& v : other.vertices) {
    Vertex w = v;
    w.position = Vector3(placement * glm::vec4(v.position, 1));
    w.normal = math::Normalized(normalMatrix * v.normal);
    vertices.push_back(w);
  }
  // A mirroring placement turns the winding inside out; swap it back.
  const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.f;
  // All of the other mesh's submeshes end up in the one target list, so their split by material is
  // lost.
  for (const auto& list : other.submeshes)
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
      if (mirrored)
        Tri(idx, base + list[i], base + list[i + 2], base + list[i + 1]);
      else
        Tri(idx, base + list[i], base + list[i + 1], base + list[i + 2]);
    }
  MarkDirty();
}

std::pair<Vector3, Vector3> Mesh::Bounds() const {
  if (vertices.empty()) return {Vector3(0), Vector3(0)};
  // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh that
  // lies away from it.
  Vector3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo, hi};
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
  // Each face brings its own four vertices, 24 in all, because a corner shared by three faces
  // could hold only one normal and the edges would be shaded round.
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const Vector3 h = size * 0.5f;
  // Each face's corners clockwise as seen from outside.
  m->AddQuad(0, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});  // -z
  m->AddQuad(0, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});      // +z
  m->AddQuad(0, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z});  // -x
  m->AddQuad(0, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});      // +x
  m->AddQuad(0, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});      // +y
  m->AddQuad(0, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z});  // -y
  m->closed = true;
  return m;
}

namespace {
// A surface of revolution about y from a profile of (radius, height) points, bottom to top, its
// faces running the Box's way round seen from outside.
std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments,
                            const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  auto& idx = m->submeshes.emplace_back();
  const int rows = static_cast<int>(profile.size());
  // Each row ends with a second vertex at the place of its first, with u at 1 instead of 0;
  // without it the last segment would run the texture backwards to u = 0.
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::sin(a), cz = std::cos(a);
      Vertex v;
      v.position = Vector3(profile[r].x * cx, profile[r].y, profile[r].x * cz);
      v.normal = math::Normalized(Vector3(normals[r].x * cx, normals[r].y, normals[r].x * cz));
      // v follows the row number, not the height, so unevenly spaced rows stretch the texture. The
      // profile needs at least two rows, and a normal for each.
      v.uv = Vector2(static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rows - 1));
      m->vertices.push_back(v);
    }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      // b is the vertex straight above a. With 24 segments the stride is 25, so row 1, segment 0
      // has a = 25 and b = 50, giving 25, 51, 50 and 25, 26, 51.
      const std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + stride;
      Tri(idx, a, b + 1, b);
      Tri(idx, a, a + 1, b + 1);
    }
  return m;
}

// Closes an end with a fan around a centre vertex. It makes its own rim vertices because the
// side's normals point outwards, not up or down, and it needs submesh 0 to exist, which Lathe sees
// to.
void Disc(Mesh& m, float radius, float y, bool up, int segments) {
  auto& idx = m.submeshes[0];
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  const Vector3 n = up ? math::Up : math::Down;
  m.vertices.push_back({Vector3(0, y, 0), n, Vector2(0.5f), colors::White});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({Vector3(radius * std::sin(a), y, radius * std::cos(a)), n,
                          Vector2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)), colors::White});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
    // The angle runs from +z towards +x, so the lower end swaps two corners to face down.
    if (up)
      Tri(idx, centre, a, a + 1);
    else
      Tri(idx, centre, a + 1, a);
  }
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  std::vector<Vector2> profile, normals;
  for (int r = 0; r <= rings; ++r) {
    // Runs from -90 to 90 degrees: 16 rings make 17 rows 11.25 degrees apart, with row 8 on the
    // equator.
    const float a = -math::kPi / 2 + math::kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.emplace_back(radius * std::cos(a), radius * std::sin(a));
    normals.emplace_back(std::cos(a), std::sin(a));
  }
  auto m = Lathe(profile, normals, segments, "Sphere");
  m->closed = true;
  return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  // Half the straight part: height 2 and radius 0.5 give 0.5, so the ends reach -1 and 1. A height
  // below twice the radius gives 0, a plain sphere taller than asked.
  const float half = std::max(0.f, height * 0.5f - radius);
  std::vector<Vector2> profile, normals;
  capRings = std::max(1, capRings);
  for (int r = 0; r <= capRings; ++r) {
    const float a = -math::kPi / 2 + (math::kPi / 2) * static_cast<float>(r) / capRings;
    profile.emplace_back(radius * std::cos(a), -half + radius * std::sin(a));
    normals.emplace_back(std::cos(a), std::sin(a));
  }
  // Starts again at angle 0, so the widest ring occurs twice, at -half and at half; the faces
  // Lathe puts between those two rows are the straight wall.
  for (int r = 0; r <= capRings; ++r) {
    const float a = (math::kPi / 2) * static_cast<float>(r) / capRings;
    profile.emplace_back(radius * std::cos(a), half + radius * std::sin(a));
    normals.emplace_back(std::cos(a), std::sin(a));
  }
  auto m = Lathe(profile, normals, segments, "Capsule");
  m->closed = true;
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  auto m = Lathe({{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments, "Cylinder");
  Disc(*m, radius, h, true, segments);
  Disc(*m, radius, -h, false, segments);
  m->closed = true;
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(const Vector2& size, const Vector2& uvScale) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const Vector2 h = size * 0.5f;
  // Clockwise from above, so the normal points up. closed stays false, as a single sheet can be
  // seen from behind.
  m->AddQuad(0, {-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, uvScale);
  return m;
}

std::shared_ptr<Mesh> Mesh::Quad(const Vector2& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  const Vector2 h = size * 0.5f;
  m->AddQuad(0, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0});
  return m;
}

}  // namespace engine
