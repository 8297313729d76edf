#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  const float now = Time::time();
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  const Vector3 here = transform()->position();
  if (points_.empty() || math::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

}  // namespace engine
