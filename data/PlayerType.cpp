/*
 * Gives each PlayerType its name, and "Unknown" for other values.
 */
#include "data/PlayerType.h"

const char* ToString(PlayerType type) {
  switch (type) {
    case PlayerType::Player: return "Player";
    case PlayerType::AI: return "AI";
  }
  return "Unknown";
}
