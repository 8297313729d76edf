#include "engine/render/TrailRenderer.h"

#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  // A trail is only ever drawn: without a window nothing needs its points.
  const Renderer* renderer = Run::Find<Renderer>();
  if (!renderer || !renderer->isOpen()) {
    points_.clear();
    return;
  }
  const float now = Time::time();
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  const Vector3 here = transform()->position();
  if (points_.empty() || math::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

}  // namespace engine
