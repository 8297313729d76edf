/*
 * Runs the step before a point: a random cut-scene if the match has not started, else nothing. The
 * normal end, a skip and the lack of a playable cut-scene all meet in InitializeGame, which raises
 * the finished event once. Skips arrive as a GameActions event, heard only while this component is
 * enabled.
 */
#include "match/CutsceneManager.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "match/GameManager.h"
#include "match/MatchServices.h"
#include "data/RuntimeVariables.h"
#include "rally/GameActions.h"

void CutsceneManager::OnEnable() { GameActions::cutSkipBtnPressed.Add(this, &CutsceneManager::SkipButtonPressed); }

void CutsceneManager::OnDisable() { GameActions::cutSkipBtnPressed.Remove(this, &CutsceneManager::SkipButtonPressed); }

void CutsceneManager::Start() { PlayCutscene(); }

void CutsceneManager::PlayCutscene() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  const bool started = vars && vars->isMatchStarted;
  if (!started && !cutscenePrefabs.empty()) {
    // The upper bound is the list's size, so three templates give index 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(cutscenePrefabs.size()));
    const auto& chosen = cutscenePrefabs[static_cast<size_t>(index)];
    engine::GameObject* made = chosen ? engine::Instantiate(*chosen) : nullptr;
    currentCutscene = made;
    currentDirector = made ? made->GetComponentInChildren<engine::PlayableDirector>(true) : nullptr;
    if (currentDirector) {
      MatchServices::LogEvent("GamePlay_Screen_");
      StartCoroutine(CutsceneRoutine());
      return;
    }
    engine::Log::Error("The cut-scene template has no timeline player: " + (made ? made->name() : std::string("(none)")));
    // Without a timeline nothing would end this object, so it is removed and the point goes on as
    // if there were no cut-scene.
    if (made) engine::Destroy(made);
    currentCutscene.reset();
  }
  InitializeGame();
}

engine::Routine CutsceneManager::CutsceneRoutine() {
  currentDirector->Play();
  co_await engine::Wait(currentDirector->duration);
  // Both references are tested again, since either object may have been destroyed during the wait.
  if (currentDirector) currentDirector->Stop();
  if (currentCutscene) engine::Destroy(currentCutscene.get());
  currentCutscene.reset();
  currentDirector.reset();
  InitializeGame();
}

void CutsceneManager::SkipButtonPressed() {
  if (currentDirector && currentDirector->isPlaying()) currentDirector->Stop();
  if (currentCutscene) {
    // Gone from view at once; the object itself goes at the frame's end.
    currentCutscene->SetActive(false);
    engine::Destroy(currentCutscene.get());
    currentCutscene.reset();
  }
  currentDirector.reset();
  // Ends the waiting CutsceneRoutine, which would otherwise wake after the skip and run its own
  // ending.
  StopAllCoroutines();
  InitializeGame();
}

void CutsceneManager::InitializeGame() {
  // A skip after the end, or a second skip, must not start a second set-up.
  if (finished_) return;
  finished_ = true;
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // The start time is taken before the flag is set, because the flag is what keeps later points
  // from taking it again.
  if (vars && !vars->isMatchStarted) GameManager::MarkMatchStart();
  if (vars) vars->isMatchStarted = true;
  GameActions::InvokeCutSceneFinished();
}
