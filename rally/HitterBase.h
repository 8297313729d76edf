#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

// The hitter shared by the human player's and the computer's paddles.
class HitterBase : public engine::Behaviour {
 public:
  // The swing side.
  enum class ShotDirection : std::int32_t { Left = 0, Right = 1 };

  // The computer's hitter is the one whose class name contains "AI".
  bool IsAI() const { return ClassName().find("AI") != std::string::npos; }
};
