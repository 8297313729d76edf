/*
 * Loads the shot types listed in kShotTypeAssets and builds the game object whose ShotManager
 * receives them together with the ball template.
 */
#include "content/Rally.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "rally/ShotManager.h"
#include "rally/ShotTypeData.h"

namespace content {

std::vector<std::shared_ptr<ShotTypeData>> ShotTypeAssets() {
  std::vector<std::shared_ptr<ShotTypeData>> out;
  // A path that yields no data is skipped, so the result can be shorter than kShotTypeAssets and
  // its indices need not match.
  for (const char* path : kShotTypeAssets)
    if (auto data = engine::Resources::Load<ShotTypeData>(path)) out.push_back(data);
  return out;
}

ShotManager* BuildShotManager() {
  // Built as one piece, so the component wakes with its editor values set.
  auto& world = engine::World::Get();
  world.BeginBuild(nullptr);
  auto* go = engine::GameObject::Create("ShotManager");
  auto* manager = go->AddComponent<ShotManager>();
  manager->ballPrefab = engine::Resources::Load<engine::Template>(kBallTemplate);
  manager->availableShotTypes = ShotTypeAssets();
  world.EndBuild();
  return manager;
}

}  // namespace content
