#pragma once
#include <cstdint>

// Which character a machine drives; elsewhere, who serves.
enum class PlayerType : std::int32_t { Player = 0, AI = 1 };
const char* ToString(PlayerType type);
