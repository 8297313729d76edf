#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

// A side stand of the court (the left and right pieces): upper and lower seating and two
// billboards.
class SideMeshes : public engine::Behaviour {
 public:
  SideMeshes() = default;
  engine::Ref<engine::MeshRenderer> topSeats;
  engine::Ref<engine::MeshRenderer> bottomSeats;
  engine::Ref<engine::MeshRenderer> billBoardTop;
  engine::Ref<engine::MeshRenderer> billBoardBottom;

  // Sets the shared materials of the four renderers, in that order.
  void AssignMaterials(const std::vector<std::shared_ptr<engine::Material>>& topMat,
                       const std::vector<std::shared_ptr<engine::Material>>& bottomMat,
                       std::shared_ptr<engine::Material> billBoardTopMat, std::shared_ptr<engine::Material> billBoardBottomMat);
};
