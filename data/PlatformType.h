#pragma once
#include <cstdint>

// The kind of platform a build is for: the touch HUD (buttons and joystick) shows only on Mobile.
enum class PlatformType : std::int32_t { Mobile = 0, PC = 1 };

// Which phone store a mobile build belongs to.
enum class MobilePlatformType : std::int32_t { iOS = 0, Android = 1 };
