#pragma once
#include "engine/core/Component.h"

// The point's HUD as the run-time state holds it. The match's HUD derives from this, so that the
// state that outlives a scene needs nothing of the match; the characters reach the HUD's
// buttons through `CharacterHud`.
class MatchHud : public engine::Behaviour {};
