#pragma once
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "rally/ColliderDetector.h"
#include "rally/HitterBase.h"
#include "rally/TennisBall.h"

// A scripted hitter for tests: aims at a fixed point, swings through its animator when it has
// one, and counts what the base asks of it.
class TestHitter : public HitterBase {
 public:
  engine::Vector3 target{0, 0, 4};
  std::vector<ShotDirection> swings;
  int executed = 0;
  int detected = 0;
  // Hit every hittable ball that is in the zone (up to this many times).
  int autoHits = 0;
  ShotType shotToPlay = ShotType::Flat;

  void TriggerHitAnimation(ShotDirection d) override {
    swings.push_back(d);
    if (auto* animator = GetComponent<engine::Animator>())
      animator->SetTrigger(d == ShotDirection::Right ? "RightHit" : "LeftHit");
  }
  engine::Vector3 GetTargetPosition() override { return target; }
  void OnHitExecuted() override { ++executed; }
  void OnBallDetected() override { ++detected; }
  void Update() override {
    if (autoHits > 0 && ballIsTriggered && CanExecuteHit()) {
      --autoHits;
      currentShotType = shotToPlay;
      ExecuteHit();
    }
  }
};

// A hitter standing at `at` with a box hit zone of `zoneSize` around `zoneCentre` (world).
inline TestHitter* MakeTestHitter(const char* name, engine::Vector3 at, engine::Vector3 zoneCentre,
                                  engine::Vector3 zoneSize) {
  // Built as one piece, so the hitter wakes with its zone set, as from the editor.
  auto& world = engine::World::Get();
  world.BeginBuild(nullptr);
  auto* go = engine::GameObject::Create(name);
  go->transform()->set_position(at);
  auto* zone = engine::GameObject::Create(std::string(name) + "Zone", go->transform());
  zone->set_layer(content::layers::HitZone);
  zone->transform()->set_position(zoneCentre);
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->size = zoneSize;
  box->isTrigger = true;
  auto* detector = zone->AddComponent<ColliderDetector>();
  detector->tagsToDetect = {"Ball"};
  auto* hitter = go->AddComponent<TestHitter>();
  hitter->colliderDetector = detector;
  world.EndBuild();
  return hitter;
}
