/*
 * Makes the basic pieces of the generated art: plain materials, painted textures, meshes kept by
 * key and objects that carry a mesh. Noise textures and keyed meshes sit in maps that fill on
 * first request and hand the same pointer to later callers. Both maps are emptied by callbacks
 * registered with Run::OnReset, while materials and net textures are made afresh on each call.
 */
#include "content/art/ArtKit.h"

#include <map>
#include <random>
#include <tuple>

#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content::art {

std::shared_ptr<engine::Material> Solid(const engine::Color& c, const std::string& name, engine::ShaderKind shader) {
  auto m = std::make_shared<engine::Material>(shader, c, name);
  m->transparent = c.a < 1.f;
  return m;
}

namespace {
// The noise pictures drawn in this run, by size, strength and seed: the backdrop is built again
// at every point, and drawing them was most of that.
using NoiseKey = std::tuple<int, float, unsigned>;
std::map<NoiseKey, std::shared_ptr<engine::Texture2D>> g_noise;
// The bool exists for its initialiser, which registers the callback at start-up.
const bool g_noiseReset = engine::Run::OnReset([] { g_noise.clear(); });
}  // namespace

std::shared_ptr<engine::Texture2D> SurfaceNoise(int size, float strength, unsigned seed) {
  // For a new key this inserts an empty pointer, and the reference lets the assignment at the end
  // fill that slot.
  auto& kept = g_noise[NoiseKey{size, strength, seed}];
  if (kept) return kept;
  auto t = engine::Texture2D::Painted(size, size, [size, strength, seed](engine::Texture2D& p) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // The values spread evenly around 1 - strength / 2, so a strength of 0.2 gives greys from
        // 0.8 to 1.0.
        const float v = 1.f - strength * 0.5f + strength * 0.5f * d(rng);
        p.SetPixel(x, y, engine::Color(v, v, v, 1));
      }
  }, true);
  t->name = "SurfaceNoise";
  kept = t;
  return t;
}

std::shared_ptr<engine::Mesh> KeptMesh(const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& make) {
  static std::map<std::string, std::shared_ptr<engine::Mesh>> kept;
  static const bool reset = engine::Run::OnReset([] { kept.clear(); });
  (void)reset;
  auto& slot = kept[key];
  // A null result from make is not remembered: the next request for the key calls make again.
  if (!slot) slot = make();
  return slot;
}

std::shared_ptr<engine::Texture2D> NetWeave(int size, int cells) {
  // Whole pixels per cell, at least 2 so that gaps remain between the one-pixel cords. Size 64
  // with 10 cells gives 6, and the 4 pixels left over start an eleventh, partial cell.
  const int cell = std::max(2, size / std::max(1, cells));
  auto t = engine::Texture2D::Painted(size, size, [size, cell](engine::Texture2D& p) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const bool cord = x % cell == 0 || y % cell == 0;
        p.SetPixel(x, y, cord ? engine::Color(1, 1, 1, 1) : engine::Color(1, 1, 1, 0.12f));
      }
  }, true);
  t->name = "NetWeave";
  return t;
}

engine::GameObject* MeshObject(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               std::vector<std::shared_ptr<engine::Material>> materials, int layer) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->AddComponent<engine::MeshFilter>(std::move(mesh));
  go->AddComponent<engine::MeshRenderer>(std::move(materials));
  go->set_layer(layer);
  return go;
}

void Tint(engine::Mesh& m, size_t fromVertex, const engine::Color& c) {
  // Earlier vertices keep their colour, so a part appended to a mesh can be tinted alone by
  // passing the vertex count from before it was added.
  for (size_t i = fromVertex; i < m.vertices.size(); ++i) m.vertices[i].color = c;
  m.MarkDirty();
}

}  // namespace content::art
