#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

// An end stand of the court (the front and back pieces): its seating and its banner.
class MeshPart : public engine::Behaviour {
 public:
  MeshPart() = default;
  engine::Ref<engine::MeshRenderer> frontSeating;
  engine::Ref<engine::MeshRenderer> banner;

  // The seating's shared materials become frontMat, the banner's bannerMat.
  void AssignMaterials(const std::vector<std::shared_ptr<engine::Material>>& frontMat,
                       std::shared_ptr<engine::Material> bannerMat);
};
