/*
 * Builds three bodies from the character templates, two of character 0 and one of character 5, and
 * compares them piece by piece. Pieces are matched by index, so the comparison relies on each body
 * listing its children in the same order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Players.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/TestRun.h"

namespace {

class CharacterBodyTest : public testing_support::RunTest {};

// Each call instantiates a new body, so calling twice with one number gives two separate figures.
// A null body records a failure and gives an empty list.
std::vector<engine::MeshFilter*> Pieces(int character) {
  auto* body = engine::Instantiate(engine::Resources::Load<engine::Template>(std::string(content::kCharacterBodyPrefix) +
                                                                              std::to_string(character)));
  EXPECT_NE(body, nullptr);
  return body ? body->GetComponentsInChildren<engine::MeshFilter>(true) : std::vector<engine::MeshFilter*>{};
}

// Bodies are built again at every point: each body gets the same shapes, in meshes of its own,
// so colouring one piece of one figure leaves every other figure as it was.
TEST_F(CharacterBodyTest, EveryBodyGetsTheSameShapesInMeshesOfItsOwn) {
  const auto first = Pieces(0), again = Pieces(0), other = Pieces(5);
  ASSERT_FALSE(first.empty());
  // Asserted because the loop indexes all three lists by the first one's size.
  ASSERT_EQ(first.size(), again.size());
  ASSERT_EQ(first.size(), other.size());
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_NE(first[i]->mesh, nullptr) << i;
    EXPECT_NE(first[i]->mesh, again[i]->mesh) << i;
    EXPECT_NE(first[i]->mesh, other[i]->mesh) << i;
    ASSERT_EQ(first[i]->mesh->vertices.size(), again[i]->mesh->vertices.size()) << i;
    for (size_t v = 0; v < first[i]->mesh->vertices.size(); ++v)
      ASSERT_EQ(first[i]->mesh->vertices[v].position, other[i]->mesh->vertices[v].position) << i << " " << v;
    EXPECT_EQ(first[i]->mesh->submeshes, again[i]->mesh->submeshes) << i;
    // Guarded because two null pointers would compare equal and fail the check.
    if (first[i]->simpleMesh) EXPECT_NE(first[i]->simpleMesh, again[i]->simpleMesh) << i;
  }
  for (auto& v : first[0]->mesh->vertices) v.color = engine::Color(1, 0, 0, 1);
  EXPECT_NE(again[0]->mesh->vertices[0].color, engine::Color(1, 0, 0, 1));
  // Built after the painting, so red here would mean new bodies take their colours from a mesh
  // already handed out.
  EXPECT_NE(Pieces(0)[0]->mesh->vertices[0].color, engine::Color(1, 0, 0, 1));
}

}  // namespace
