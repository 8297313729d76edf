/*
 * Keeps one material list that holds either shared materials or this renderer's own copies, with
 * ownCopies_ telling which. The first call of materials() or material() replaces the list with
 * copies, and later calls return the same ones. Setting a shared material clears the flag, so the
 * next such call copies afresh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Run.h"

namespace engine {

namespace {
std::shared_ptr<Material>& Default() {
  static std::shared_ptr<Material> m;
  return m;
}
// Drops the default material at a reset; DefaultMaterial() makes a new one when next asked.
const bool g_reset = Run::OnReset([] { Default().reset(); });
}  // namespace

void MeshRenderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  sharedMaterials_ = std::move(m);
  ownCopies_ = false;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0];
}

void MeshRenderer::set_sharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials_.empty())
    sharedMaterials_.push_back(std::move(m));
  else
    sharedMaterials_[0] = std::move(m);
  ownCopies_ = false;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  if (!ownCopies_) set_materials(sharedMaterials_);
  return sharedMaterials_;
}

void MeshRenderer::set_materials(const std::vector<std::shared_ptr<Material>>& m) {
  // Built aside because m may be sharedMaterials_ itself, as when materials() calls this. Null
  // entries stay, so indices still match the submeshes.
  std::vector<std::shared_ptr<Material>> copies;
  copies.reserve(m.size());
  for (const auto& one : m) copies.push_back(one ? std::make_shared<Material>(*one) : nullptr);
  sharedMaterials_ = std::move(copies);
  ownCopies_ = true;
}

std::shared_ptr<Material> MeshRenderer::material() {
  const auto& own = materials();
  return own.empty() ? nullptr : own[0];
}

std::shared_ptr<Material> MeshRenderer::MaterialFor(int submesh) const {
  if (submesh >= 0 && submesh < static_cast<int>(sharedMaterials_.size()) && sharedMaterials_[submesh])
    return sharedMaterials_[submesh];
  return DefaultMaterial();
}

std::shared_ptr<Material> MeshRenderer::DefaultMaterial() {
  if (!Default()) Default() = std::make_shared<Material>(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f, 1), "Default");
  return Default();
}

}  // namespace engine
