#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Hosts routines that must outlive the scene that started them (scene loads).
class CoroutineLoader : public engine::Behaviour {
 public:
  // The runner on its persistent "CoroutineRunner" object, made again if it was destroyed.
  static CoroutineLoader* Instance();

 private:
  static engine::Ref<CoroutineLoader> _instance;
};
