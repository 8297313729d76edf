/*
 * Dresses the two cut-scene figures in the chosen characters each time the component is enabled,
 * and connects the Skip button once. Each figure gets its body before its avatar, so the animator
 * rebinds when the new body is already under the anchor. A skip goes out through GameActions, so
 * nothing here depends on who ends the scene.
 */
#include "match/CutScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match/MatchLinks.h"
#include "data/RuntimeVariables.h"
#include "rally/GameActions.h"

namespace {
// The body template of a character under a figure's anchor, at the anchor's own pose.
engine::GameObject* MakeBody(RuntimeVariables& vars, int index, engine::Transform* parent) {
  auto body = vars.BodyMesh(index);
  if (!body || !parent) return nullptr;
  engine::GameObject* made = engine::Instantiate(*body, parent);
  if (made) {
    // These are local values, set after parenting, so any offset stored in the template is
    // dropped.
    made->transform()->set_localPosition(engine::Vector3(0));
    made->transform()->set_localRotation(engine::math::Identity);
  }
  return made;
}

// Plays the animator's controller on a new avatar: the controller is taken off and put back so
// the state graph binds again to the new body.
void Rebind(engine::Animator& animator, std::shared_ptr<engine::Avatar> avatar) {
  animator.set_avatar(std::move(avatar));
  // Kept in a local because the animator's own slot is emptied next and the same controller has to
  // go back in.
  auto controller = animator.runtimeAnimatorController();
  animator.set_runtimeAnimatorController(nullptr);
  animator.set_runtimeAnimatorController(controller);
  animator.Rebind();
}
}  // namespace

void CutScene::OnEnable() {
  DressPlayer();
  DressOpponent();
}

void CutScene::Start() {
  if (wired_ || !skipBtn) return;
  wired_ = true;
  skipBtn->onClick.AddListener([] { GameActions::InvokeCutSkipBtnPressed(); });
}

void CutScene::DressPlayer() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return;
  const int index = MatchLinks::LastCharacterSelected();
  playerBody = MakeBody(*vars, index, playerParent.get());
  if (playerAnimator) Rebind(*playerAnimator, vars->GetSelectedAvatar(index));
}

void CutScene::DressOpponent() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return;
  const int index = vars->aiSelectedNum;
  aiPlayerBody = MakeBody(*vars, index, aiPlayerParent.get());
  auto avatar = vars->GetSelectedAvatar(index);
  // A missing avatar is logged without stopping. Only a missing animator or controller ends the
  // method early, and by then the body is already in place.
  if (!avatar) engine::Log::Error("AI Avatar is null for aiSelectedNum: " + std::to_string(index));
  if (!aiAnimator || !aiAnimator->runtimeAnimatorController()) {
    engine::Log::Error("AI Animator Controller is null for aiSelectedNum: " + std::to_string(index));
    return;
  }
  Rebind(*aiAnimator, avatar);
  aiAnimator->Play("Idle", 0, 0.f);
}
