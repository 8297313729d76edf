#pragma once
#include <memory>

#include "content/Players.h"
#include "content/Rally.h"
#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "data/RuntimeVariables.h"
#include "players/LocomotionState.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "players/PlayerInput.h"
#include "players/ServiceState.h"
#include "rally/AimMovement.h"
#include "rally/DinkingManager.h"
#include "rally/MatchConductor.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"
#include "tests/support/FakeConductor.h"
#include "tests/support/TestRun.h"

namespace testing_support {

// A court with the player made from its template, the shot service, the player's target half
// and (on request) the kitchen referee, as the match scene sets up one point.
class PlayerScene : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    GameDataAccessor::gameData = std::make_shared<GameData>();
    engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
    Step(1);  // the run-time state loads the character list at its first frame
  }

  void Build(const engine::Vector3& spot, bool withReferee = false) {
    content::BuildCourtColliders();
    shots = content::BuildShotManager();
    target = content::BuildPlayerTargetArea();
    conductor = testing_support::FakeConductor::Make();
    if (withReferee) conductor->referee = content::BuildKitchenReferee();
    player = content::SpawnPlayer(spot, target);
    conductor->human = player;
    hit = player->hitting.get();
    input = player->playerInput.get();
    mover = hit->transform();
  }

  // The point's ball, in the player's hand (for a serve) or loose on the court.
  TennisBall* MakeBall(bool inHand) {
    ball = engine::Instantiate(*shots->ballPrefab)->GetComponent<TennisBall>();
    shots->currentBall = ball;
    conductor->ball = ball;
    player->SetCloneBall(ball);
    if (inHand) ball->transform()->SetParent(player->playerBallHand.get(), false);
    return ball;
  }

  LocomotionState* Locomotion() const { return player->statemachine->GetStateComponent<LocomotionState>(); }
  ServiceState* Service() const { return player->statemachine->GetStateComponent<ServiceState>(); }

  ShotManager* shots = nullptr;
  ShotZoneHighlighter* target = nullptr;
  testing_support::FakeConductor* conductor = nullptr;
  Player* player = nullptr;
  PlayerHit* hit = nullptr;
  PlayerInput* input = nullptr;
  engine::Transform* mover = nullptr;
  TennisBall* ball = nullptr;
};

}  // namespace testing_support
