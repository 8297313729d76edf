#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "rally/DinkingManager.h"
#include "rally/HitterBase.h"
#include "rally/MatchCharacter.h"
#include "rally/MatchConductor.h"
#include "rally/TennisBall.h"

namespace testing_support {

// The match conductor of the rally and character tests: it hands out what the test gave it.
// A side is a bare hitter (`playerHit`, `aiHit`) or a character (`human`, `ai`), whose hitter
// is then the one the character names.
class FakeConductor : public engine::Behaviour, public MatchConductor {
 public:
  engine::Ref<DinkingManager> referee;
  engine::Ref<TennisBall> ball;
  engine::Ref<engine::Component> human, ai;
  engine::Ref<HitterBase> playerHit, aiHit;

  // A conductor on an object named "GameManager", registered as the live one.
  static FakeConductor* Make() {
    auto* conductor = engine::GameObject::Create("GameManager")->AddComponent<FakeConductor>();
    MatchConductor::SetInstance(conductor, conductor);
    return conductor;
  }

  DinkingManager* dinkManager() const override { return referee.get(); }
  TennisBall* cloneBall() const override { return ball.get(); }
  engine::Component* player() const override { return human ? human.get() : playerHit.get(); }
  engine::Component* aiPlayer() const override { return ai ? ai.get() : aiHit.get(); }
  HitterBase* playerHitter() const override { return playerHit ? playerHit.get() : HitterOf(human.get()); }
  HitterBase* aiHitter() const override { return aiHit ? aiHit.get() : HitterOf(ai.get()); }

 private:
  static HitterBase* HitterOf(engine::Component* side) {
    auto* character = dynamic_cast<MatchCharacter*>(side);
    return character ? character->Hitter() : nullptr;
  }
};

}  // namespace testing_support
