#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

// The eased scale animations of the match's panels (the guide's shrink, the score pop), run as
// routines on a host component on scaled time, so a pause holds them.
namespace ui_animation {

enum class Ease { Linear, InQuad, OutQuad, InOutSine };
float Evaluate(Ease ease, float t);

// Scales a transform uniformly from its current scale to `to` over `seconds`, then calls done
// (unless the target or the host went away first).
engine::Coroutine ScaleTo(engine::Component* host, engine::Transform* target, float to, float seconds, Ease ease,
                          std::function<void()> done = nullptr);
// The score pop: scale 1, up to 1.2 in 0.2 s (OutQuad), back to 1 in 0.2 s (InQuad).
engine::Coroutine Pop(engine::Component* host, engine::Transform* target);

}  // namespace ui_animation
