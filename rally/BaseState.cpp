/*
 * Maps each state to fixed text; a value outside the five listed gives "Unknown" rather than null.
 */
#include "rally/BaseState.h"

const char* ToString(BaseStateName name) {
  switch (name) {
    case BaseStateName::None: return "None";
    case BaseStateName::Aim: return "Aim";
    case BaseStateName::Service: return "Service";
    case BaseStateName::Locomotion: return "Locomotion";
    case BaseStateName::Dink: return "Dink";
  }
  return "Unknown";
}
