#include "stadium/CrowdFigures.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/Renderer.h"
#include "stadium/CrowdReactions.h"

namespace {
SpectatorPose Single(int reaction, float t) {
  SpectatorPose p;
  switch (reaction) {
    case 101:  // clapping
      p.rise = 0.03f * std::fabs(std::sin(9.f * t));
      p.lean = 0.12f;
      break;
    case 102:  // standing up
      p.rise = 0.3f;
      break;
    case 103:  // waving from side to side
      p.rise = 0.15f;
      p.sway = 0.25f * std::sin(4.f * t);
      break;
    case 104:  // jumping
      p.rise = 0.3f + 0.22f * std::fabs(std::sin(5.f * t));
      break;
    case 105:  // leaning forward
      p.lean = 0.4f;
      break;
    default:  // sitting, a slow sway
      p.sway = 0.04f * std::sin(1.3f * t);
      break;
  }
  return p;
}
}  // namespace

SpectatorPose PoseFor(float typeReaction, float t) {
  const float v = std::clamp(typeReaction, 100.f, 105.f);
  const int lo = static_cast<int>(std::floor(v));
  const float f = v - static_cast<float>(lo);
  const SpectatorPose a = Single(lo, t);
  if (f <= 0.f) return a;
  const SpectatorPose b = Single(std::min(lo + 1, 105), t);
  return {a.rise + (b.rise - a.rise) * f, a.lean + (b.lean - a.lean) * f, a.sway + (b.sway - a.sway) * f};
}

void CrowdFigures::Start() {
  auto* copies = GetComponent<engine::MeshInstances>();
  auto* reactions = GetComponent<CrowdReactions>();
  if (!copies || !reactions || reactions->spectatorCount() != 0) return;
  // Every figure is placed at its seat as built: the bottom centre of the figure.
  const engine::Quaternion towards = glm::quatLookAt(glm::normalize(facing), engine::Vector3(0, 1, 0));
  for (const auto& copy : copies->instances) reactions->AddSpectator(engine::Vector3(copy.placement[3]), towards);
}

void CrowdFigures::LateUpdate() {
  // Nothing drawn and no need to move: asked first, since a headless run stops here every frame.
  if (!moveWhenNotDrawn) {
    auto* renderer = engine::Run::Find<engine::Renderer>();
    if (!renderer || !renderer->isOpen() || !renderer->drawsThisFrame()) return;
  }
  auto* copies = GetComponent<engine::MeshInstances>();
  auto* reactions = GetComponent<CrowdReactions>();
  if (!copies || !reactions || reactions->spectatorCount() != copies->instances.size()) return;
  const float now = engine::Time::time();
  const engine::Vector3 up(0, 1, 0);
  const engine::Vector3 ahead = glm::normalize(facing);
  const engine::Vector3 side = glm::normalize(glm::cross(up, ahead));
  const std::vector<AudienceReaction>& spectators = reactions->spectators();
  for (size_t i = 0; i < copies->instances.size(); ++i) {
    const AudienceReaction& s = spectators[i];
    // Each figure plays its reaction from its own trigger, a little out of step with the rest.
    const SpectatorPose pose =
        PoseFor(s.animator.typeReaction, now - s.animator.triggeredAt + 0.37f * static_cast<float>(i % 7));
    const glm::mat4 turn = glm::mat4_cast(glm::angleAxis(pose.lean, side) * glm::angleAxis(pose.sway, ahead));
    copies->instances[i].placement = glm::translate(glm::mat4(1), s.fixedPosition + up * pose.rise) * turn;
  }
}
