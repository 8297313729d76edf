/*
 * Keeps one material per name, so callers asking for the same name share an object until the run
 * resets and the map is emptied.
 */
#include "stadium/StadiumMaterials.h"

#include <map>

#include "engine/core/Run.h"

namespace {
std::map<std::string, std::shared_ptr<engine::Material>> g_materials;
const bool g_reset = engine::Run::OnReset([] { g_materials.clear(); });
}  // namespace

std::shared_ptr<engine::Material> StadiumMaterials::Shared(const std::string& name) {
  // The reference lets the new material be stored straight into the map entry.
  auto& slot = g_materials[name];
  if (!slot) slot = std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::colors::White, name);
  return slot;
}
