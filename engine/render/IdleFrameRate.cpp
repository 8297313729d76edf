/*
 * Compares the time since the last input with the limit at each update, but calls the renderer
 * only when the answer flips.
 */
#include "engine/render/IdleFrameRate.h"

#include "engine/core/Run.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

void IdleFrameRate::Update() {
  Renderer* renderer = Run::Find<Renderer>();
  InputSystem* input = Run::Find<InputSystem>();
  if (!renderer || !input || !renderer->isOpen()) return;
  const bool idle = input->secondsSinceInput() > idleAfterSeconds;
  if (idle == idle_) return;
  idle_ = idle;
  renderer->SetFrameRateCap(idle ? idleFramesPerSecond : 0);
}

void IdleFrameRate::OnDisable() {
  // Only a cap set by this component is lifted, so one set elsewhere survives.
  if (!idle_) return;
  idle_ = false;
  if (Renderer* renderer = Run::Find<Renderer>()) renderer->SetFrameRateCap(0);
}

}  // namespace engine
