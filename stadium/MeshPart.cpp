/*
 * Hands an end stand its materials, leaving out either renderer whose reference is unset.
 */
#include "stadium/MeshPart.h"

void MeshPart::AssignMaterials(const std::vector<std::shared_ptr<engine::Material>>& frontMat,
                               std::shared_ptr<engine::Material> bannerMat) {
  if (frontSeating) frontSeating->set_sharedMaterials(frontMat);
  if (banner) banner->set_sharedMaterial(std::move(bannerMat));
}
