/*
 * Passes a scaled shake to the camera system, which ignores one whose amplitude or duration is not
 * positive.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/camera/CameraSystem.h"

namespace engine {

void ImpulseSource::GenerateImpulse() { GenerateImpulse(1.f); }

void ImpulseSource::GenerateImpulse(float force) { Run::Get<CameraSystem>().AddImpulse(amplitude * force, duration); }

}  // namespace engine
