#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class PlayableDirector;
}

// The opening step of every point: on a match's first point a randomly chosen cut-scene plays
// (Skip ends it early); then the match is marked started and the conductor is told to begin.
class CutsceneManager : public engine::Behaviour {
 public:
  CutsceneManager() = default;

  std::vector<std::shared_ptr<engine::Template>> cutscenePrefabs;
  engine::Ref<engine::GameObject> currentCutscene;
  engine::Ref<engine::PlayableDirector> currentDirector;

  // Plays a cut-scene on a match's first point, else finishes at once.
  void PlayCutscene();
  // Ends the playing cut-scene at once and finishes.
  void SkipButtonPressed();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine CutsceneRoutine();
  // Marks the match started and raises the cut-scene's end; once per manager.
  void InitializeGame();
  bool finished_ = false;
};
