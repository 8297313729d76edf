#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The conductor of one point of a match; the newest one woken is the live one.
class GameManager : public engine::Behaviour {
 public:
  // The live conductor, or none (Lucky Shot and scenes without a match have none).
  static GameManager* Instance();

  // A point was judged and the match goes on: sets up the service court of the next point.
  virtual void OnPointScoredOrSideOut() {}

  void Awake() override;

 private:
  static engine::Ref<GameManager> instance_;
};
