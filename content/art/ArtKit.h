#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// Small helpers that make the generated art: textures, materials and objects with meshes.
namespace content::art {

// A lit (or unlit) material of a colour.
std::shared_ptr<engine::Material> Solid(const engine::Color& c, const std::string& name,
                                        engine::ShaderKind shader = engine::ShaderKind::Lit);
// A fine, quiet noise that keeps large surfaces from looking flat (grey around white); drawn
// once per run for each size, strength and seed and shared, so it must not be drawn on.
std::shared_ptr<engine::Texture2D> SurfaceNoise(int size, float strength, unsigned seed);
// A shape that never changes once made, made once per run under its key and shared by every load
// that asks for it (the backdrop is built again at every point); it must not be changed.
std::shared_ptr<engine::Mesh> KeptMesh(const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& make);
// A square net weave: dark cords on a clear ground.
std::shared_ptr<engine::Texture2D> NetWeave(int size, int cells);
// An object with a mesh and one material per submesh, on a layer.
engine::GameObject* MeshObject(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               std::vector<std::shared_ptr<engine::Material>> materials, int layer = 0);
// Sets the colour of every vertex from an index onwards.
void Tint(engine::Mesh& m, size_t fromVertex, const engine::Color& c);

}  // namespace content::art
