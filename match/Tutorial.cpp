/*
 * Sets up a practice scene: copies the ball template, makes the player and hands it that copy,
 * then places its hitter, turns input on and starts locomotion. With no player template, or no
 * Player on the made object, Start logs an error and stops, and the ball's copy stays in the
 * scene. TutorialUI only wires its button.
 */
#include "match/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "players/PlayerHit.h"
#include "players/PlayerInput.h"

void TutorialManager::Start() {
  if (ball) {
    engine::GameObject* copy = engine::Instantiate(*ball);
    cloneBall = copy ? copy->GetComponent<TennisBall>() : nullptr;
  }
  if (!playerPrefab) {
    engine::Log::Error("TutorialManager: no player template; the tutorial has no player.");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*playerPrefab, playerParent.get());
  player = made ? made->GetComponent<Player>() : nullptr;
  if (!player) {
    engine::Log::Error("TutorialManager: the player template has no Player.");
    if (made) engine::Destroy(made);
    return;
  }
  // Null when no ball template is set or its copy has no TennisBall.
  player->cloneBall = cloneBall;
  // The practice spot is the third serve stance.
  if (serviceData && serviceData->serviceInfo.size() >= 3) {
    if (PlayerHit* hitter = player->hitting.get()) {
      // The leading :: names the global type, since plain serviceData is this class's member.
      // Index 2 is valid because of the size check above.
      const ::serviceData& spot = serviceData->serviceInfo[2].playerData;
      hitter->transform()->SetPositionAndRotation(spot.position, spot.rotation);
    }
  } else {
    // Not fatal: input and locomotion below are still set.
    engine::Log::Error("TutorialManager: the serve spots need at least three entries; the player stays where it was made.");
  }
  playerCourtZoneMesh = player->playerTargetArea;
  if (PlayerInput* input = player->playerInput.get()) input->EnableInput();
  player->SetLocomotionState();
}

void TutorialUI::Start() {
  if (auto* button = tapToContinue.get()) button->onClick.AddListener([] { engine::Log::Info("Tap Again!"); });
}
