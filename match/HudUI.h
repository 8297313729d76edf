#pragma once
#include "engine/core/Component.h"

// The touch HUD of a point: button groups, joystick and the pause controls.
class HudUI : public engine::Behaviour {};
