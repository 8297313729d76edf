#include "stadium/CrowdFigures.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "stadium/CrowdReactions.h"

namespace {
// The meshes are shared by every load of the stadium: keep each one's built shape once, so a
// figure is always moved from its seat, never from where the last load left it.
struct Built {
  std::weak_ptr<engine::Mesh> mesh;
  std::shared_ptr<const std::vector<engine::Vector3>> positions, normals;
};
std::map<const engine::Mesh*, Built> g_built;
const bool g_reset = engine::Run::OnReset([] { g_built.clear(); });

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

bool CrowdFigures::Prepare(const std::shared_ptr<engine::Mesh>& mesh, Figures& out) {
  if (!mesh) return false;
  if (people <= 0 || mesh->vertices.size() % static_cast<size_t>(people) != 0) {
    engine::Log::Warning("CrowdFigures: a crowd mesh does not hold its spectators in equal parts; it stays still.");
    return false;
  }
  Built& built = g_built[mesh.get()];
  if (built.mesh.lock() != mesh) {
    auto positions = std::make_shared<std::vector<engine::Vector3>>();
    auto normals = std::make_shared<std::vector<engine::Vector3>>();
    for (const auto& v : mesh->vertices) {
      positions->push_back(v.position);
      normals->push_back(v.normal);
    }
    built = {mesh, positions, normals};
  }
  out = {mesh, built.positions, built.normals, mesh->vertices.size() / static_cast<size_t>(people)};
  return true;
}

void CrowdFigures::Start() {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) return;
  Prepare(filter->mesh, full_);
  Prepare(filter->simpleMesh, simple_);
  // Seat every spectator: the bottom centre of its figure.
  auto* reactions = GetComponent<CrowdReactions>();
  if (reactions && reactions->spectators.empty() && full_.mesh) {
    const engine::Quaternion towards = glm::quatLookAt(glm::normalize(facing), engine::Vector3(0, 1, 0));
    for (int i = 0; i < people; ++i) {
      engine::Vector3 lo(1e9f), hi(-1e9f);
      for (size_t k = 0; k < full_.perFigure; ++k) {
        lo = glm::min(lo, (*full_.positions)[static_cast<size_t>(i) * full_.perFigure + k]);
        hi = glm::max(hi, (*full_.positions)[static_cast<size_t>(i) * full_.perFigure + k]);
      }
      reactions->AddSpectator({(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f}, towards);
    }
  }
}

void CrowdFigures::LateUpdate() {
  auto* reactions = GetComponent<CrowdReactions>();
  if (!reactions || reactions->spectators.size() != static_cast<size_t>(people)) return;
  // Only the mesh the renderer draws this frame is moved.
  auto* renderer = engine::Run::Find<engine::Renderer>();
  const bool drawn = renderer && renderer->isOpen() && renderer->drawsThisFrame();
  if (!drawn && !moveWhenNotDrawn) return;
  const bool simple = engine::QualitySettings::current().simpleMeshes && simple_.mesh;
  Move(simple ? simple_ : full_, *reactions);
}

void CrowdFigures::Move(Figures& f, const CrowdReactions& reactions) {
  if (!f.mesh) return;
  const float now = engine::Time::time();
  const engine::Vector3 up(0, 1, 0);
  const engine::Vector3 ahead = glm::normalize(facing);
  const engine::Vector3 side = glm::normalize(glm::cross(up, ahead));
  auto& vertices = f.mesh->vertices;
  for (int i = 0; i < people; ++i) {
    const AudienceReaction& s = reactions.spectators[static_cast<size_t>(i)];
    // Each figure plays its reaction from its own trigger, a little out of step with the rest.
    const SpectatorPose pose =
        PoseFor(s.animator.typeReaction, now - s.animator.triggeredAt + 0.37f * static_cast<float>(i % 7));
    const glm::mat3 r = glm::mat3_cast(glm::angleAxis(pose.lean, side) * glm::angleAxis(pose.sway, ahead));
    const engine::Vector3 seat = s.fixedPosition;
    const engine::Vector3 lift = seat + up * pose.rise;
    const size_t from = static_cast<size_t>(i) * f.perFigure;
    for (size_t k = from; k < from + f.perFigure; ++k) {
      vertices[k].position = lift + r * ((*f.positions)[k] - seat);
      vertices[k].normal = r * (*f.normals)[k];
    }
  }
  f.mesh->MarkDirty();
}
