#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Draws the object's mesh, one material per submesh. Missing entries draw with the default
// material; extra entries are ignored.
class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::vector<std::shared_ptr<Material>> materials) : sharedMaterials_(std::move(materials)) {}

  // The shared assets themselves: a change shows on every renderer that uses them.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> m);
  std::shared_ptr<Material> sharedMaterial() const;
  void set_sharedMaterial(std::shared_ptr<Material> m);

  // This renderer's own copies, made on first use: changes stay on this renderer.
  const std::vector<std::shared_ptr<Material>>& materials();
  // Copies each given material for this renderer alone.
  void set_materials(const std::vector<std::shared_ptr<Material>>& m);
  std::shared_ptr<Material> material();

  // The material drawn for a submesh (the default material when none is set).
  std::shared_ptr<Material> MaterialFor(int submesh) const;
  static std::shared_ptr<Material> DefaultMaterial();

  // Whether it darkens what lies behind it from the sun. Large dressing that never moves and
  // sits outside the field of play (a crowd) is cheaper without.
  bool castShadows = true;

 private:
  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  bool ownCopies_ = false;
};

}  // namespace engine
