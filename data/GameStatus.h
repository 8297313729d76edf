#pragma once
#include <cstdint>

// The build's release stage: before launch the menu's Play goes straight to Lucky Shot.
enum class GameStatus : std::int32_t { preLaunch = 0, postLaunch = 1 };
