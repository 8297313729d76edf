#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"

// The stand materials that every level shares, by name, for one run: each level's asset puts
// its own pictures into the same materials.
class StadiumMaterials {
 public:
  // The material of that name, made (lit, white) on first use.
  static std::shared_ptr<engine::Material> Shared(const std::string& name);
};
