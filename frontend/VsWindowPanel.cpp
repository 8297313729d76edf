/*
 * Stages the opponent search as a chain: the window scales up, then the avatar roulette and the
 * typed text run side by side as coroutines. The roulette decides when the search ends: it draws
 * the opponent, stores the index in RuntimeVariables and starts loading the match. Clearing
 * isAnimating tells the dots to stop, and both flags keep a second start from overlapping the
 * first.
 */
#include "frontend/VsWindowPanel.h"

#include "audio/SoundManager.h"
#include "data/GameDataAccessor.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "frontend/MenuScenes.h"
#include "match/MatchLinks.h"
#include "data/RuntimeVariables.h"

namespace {
constexpr float kOpenFromScale = 0.6f;
}

int VsWindowPanel::AvatarCount() const { return avatarSprites ? static_cast<int>(avatarSprites->levelRenderers.size()) : 0; }

void VsWindowPanel::OnEnable() {
  engine::Transform* target = openAnimationTarget.get();
  if (!target) {
    StartEverythingAfterAnimation();
    return;
  }
  engine::Tweens::KillTweensOf(target);
  target->set_localScale(engine::Vector3(kOpenFromScale));
  engine::Tweens::ScaleLocal(target, 1.f, openDuration)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self = engine::Ref<VsWindowPanel>(this)] {
        // The window may be gone or hidden by the time the tween ends; starting the search then
        // would load a match from a closed window.
        if (self && self->gameObject()->activeInHierarchy()) self->StartEverythingAfterAnimation();
      });
}

void VsWindowPanel::StartEverythingAfterAnimation() {
  StartSearching();
  StartTextAnimation();
  const std::shared_ptr<GameData> data = GameDataAccessor::gameData;
  const int own = data ? data->lastCharacterSelected : 0;
  playerData.AssignData(avatarSprites ? avatarSprites->At(own) : nullptr, MatchLinks::ProfilePlayerName());
  // Stays empty without RuntimeVariables, which blanks the opponent's name.
  std::string opponent;
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) opponent = vars->GetRandomName();
  if (aiPlayerData.playerName) aiPlayerData.playerName->set_text(opponent);
}

void VsWindowPanel::StartSearching() {
  if (isSearching) return;
  StartCoroutine(RouletteRoutine());
}

void VsWindowPanel::StartTextAnimation() {
  if (isAnimating) return;
  isAnimating = true;
  StartCoroutine(TypeTextRoutine());
}

engine::Routine VsWindowPanel::RouletteRoutine() {
  isSearching = true;
  float elapsed = 0.f;
  float pause = startSpeed;
  int k = 0;
  const int count = AvatarCount();
  // With no avatars there is nothing to spin; the opponent is character 0.
  while (count > 0 && elapsed < stopAfter) {
    if (aiPlayerData.playerImg) aiPlayerData.playerImg->sprite = avatarSprites->At(k);
    k = (k + 1) % count;
    co_await engine::Wait(pause);
    // Adds up the requested pauses, not measured time. With the defaults the pauses grow from 0.1
    // to about 0.24 seconds, and the loop ends after 19 pictures, at about 3.05 seconds.
    elapsed += pause;
    pause *= slowdownFactor;
  }
  // The draw is independent of where the spin stopped, so the picture is set once more to match
  // the stored index.
  const int drawn = count > 0 ? engine::Random::Range(0, count) : 0;
  if (aiPlayerData.playerImg && count > 0) aiPlayerData.playerImg->sprite = avatarSprites->At(drawn);
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->aiSelectedNum = drawn;
  StopAnimatingText();
  isSearching = false;
}

void VsWindowPanel::StopAnimatingText() {
  isAnimating = false;
  if (searchingText) searchingText->set_text(kFoundText);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(true);
  MenuScenes::LoadWithBackdrop(MenuScenes::kGamePlay);
}

engine::Routine VsWindowPanel::TypeTextRoutine() {
  if (searchingText) searchingText->set_text("");
  std::string typed;
  for (char letter : baseText) {
    typed += letter;
    if (searchingText) searchingText->set_text(typed);
    // At the default speed the 20 letters take about 2 seconds, so the typing is over before the
    // roulette's 3 seconds are.
    co_await engine::Wait(typingSpeed);
  }
  StartCoroutine(DotsRoutine());
}

engine::Routine VsWindowPanel::DotsRoutine() {
  int count = 0;
  // The flag is tested after each wait and before the next write, so the found text is not
  // overwritten by dots.
  while (isAnimating) {
    if (searchingText) searchingText->set_text(baseText + std::string(static_cast<size_t>(count), '.'));
    // Runs 0, 1, 2, 3 and back to 0, giving none to three dots.
    count = (count + 1) % 4;
    co_await engine::Wait(dotSpeed);
  }
}
