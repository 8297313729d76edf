/*
 * Hands a side stand its seating and billboard materials. Each renderer reference is tested
 * separately, so a stand that lacks one piece still gets the materials for the others.
 */
#include "stadium/SideMeshes.h"

void SideMeshes::AssignMaterials(const std::vector<std::shared_ptr<engine::Material>>& topMat,
                                 const std::vector<std::shared_ptr<engine::Material>>& bottomMat,
                                 std::shared_ptr<engine::Material> billBoardTopMat,
                                 std::shared_ptr<engine::Material> billBoardBottomMat) {
  if (topSeats) topSeats->set_sharedMaterials(topMat);
  if (bottomSeats) bottomSeats->set_sharedMaterials(bottomMat);
  if (billBoardTop) billBoardTop->set_sharedMaterial(std::move(billBoardTopMat));
  if (billBoardBottom) billBoardBottom->set_sharedMaterial(std::move(billBoardBottomMat));
}
