#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/Match.h"
#include "engine/nav/NavMesh.h"
#include "tests/support/TestRun.h"

namespace {

class OpponentNavBakeTest : public testing_support::RunTest {};

// The opponent's ground is baked ahead of time: a match's ground must still be that very ground,
// and Recast must still make that very tile of it, or the opponent would run on another mesh than
// the one a bake of the court gives.
TEST_F(OpponentNavBakeTest, AMatchTakesTheKeptBakeAndItIsRecastsBakeOfTheCourt) {
  const auto& kept = engine::NavMesh::keptBakes();
  ASSERT_EQ(kept.size(), 1u);
  std::string error;
  auto fresh = engine::NavMeshData::Build(kept[0].triangles, kept[0].settings, &error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_EQ(fresh->tile(), kept[0].tile) << "the kept tile is not what Recast bakes of its ground any more";

  engine::SceneManager::LoadSceneNow(content::kStartupScene);
  content::PrepareQuickMatch();
  engine::SceneManager::LoadSceneNow(content::kGamePlayScene);
  engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
  Step();
  auto& nav = engine::Run::Get<engine::NavMesh>();
  EXPECT_EQ(nav.bakeCount(), 1);
  EXPECT_EQ(nav.keptBakesTaken(), 1) << "the match's ground is not the one the kept tile was baked from";
  EXPECT_EQ(nav.buildSettings(), kept[0].settings);
  // The opponent's half is walkable, the player's is not.
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition({0.f, 0.f, 5.f}, &hit, 0.5f));
  EXPECT_FALSE(engine::NavMesh::SamplePosition({0.f, 0.f, -5.f}, &hit, 0.5f));
}

}  // namespace
