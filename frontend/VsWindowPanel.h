#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "match/LevelRenderers.h"
#include "match/VsWindowData.h"

// The staged opponent search before a career match: the opponent's avatar spins and slows while
// "Waiting for Opponent" is typed out, then the drawn opponent is announced and the match loads.
class VsWindowPanel : public engine::Behaviour {
 public:
  VsWindowPanel() = default;

  // Avatar of each character index; also the pool the opponent is drawn from.
  std::shared_ptr<LevelRenderers> avatarSprites;
  VsWindowData playerData;
  VsWindowData aiPlayerData;
  engine::Ref<engine::Text> searchingText;
  float typingSpeed = 0.1f;
  float dotSpeed = 0.5f;
  float startSpeed = 0.1f;
  float slowdownFactor = 1.05f;
  float stopAfter = 3.f;
  bool isSearching = false;
  bool isAnimating = false;
  std::string baseText = "Waiting for Opponent";

  // The window's opening: it grows in over openDuration and then starts the search.
  engine::Ref<engine::Transform> openAnimationTarget;
  float openDuration = 0.35f;

  static constexpr const char* kFoundText = "Opponent Found!";

  // The end of the opening: the search, the typing and both sides' names.
  void StartEverythingAfterAnimation();
  void StartSearching();
  void StartTextAnimation();
  // Ends the search: the announcement, the music fades out, the match loads.
  void StopAnimatingText();

  void OnEnable() override;

 private:
  engine::Routine RouletteRoutine();
  engine::Routine TypeTextRoutine();
  engine::Routine DotsRoutine();
  int AvatarCount() const;
};
