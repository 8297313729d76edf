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

const char* ToString(PlayerType type) {
  switch (type) {
    case PlayerType::Player: return "Player";
    case PlayerType::AI: return "AI";
  }
  return "Unknown";
}
