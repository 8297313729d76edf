#include "content/Content.h"
#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

// The first scene of a run: the persistent services live here.
void RegisterStartupScene() {
  engine::SceneManager::Register(kStartupScene, [] {
    engine::GameObject::Create("GameDataAccessor")->AddComponent<GameDataAccessor>();
  });
}

}  // namespace content
