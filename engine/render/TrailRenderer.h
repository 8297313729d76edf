#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A fading ribbon behind a moving object: points are dropped as it moves and live `time` seconds.
class TrailRenderer final : public Component {
 public:
  TrailRenderer() = default;
  float time = 0.35f;
  float startWidth = 0.06f;
  float endWidth = 0.f;
  Color startColor{1, 1, 1, 0.8f};
  Color endColor{1, 1, 1, 0.f};
  // A new point once the object has moved this far.
  float minVertexDistance = 0.05f;
  bool emitting = true;
  std::shared_ptr<Material> material;

  // Drops every point (a ball put back in the hand must not draw a streak).
  void Clear() { points_.clear(); }
  struct Point {
    Vector3 position;
    float born;
  };
  const std::vector<Point>& points() const { return points_; }

  void LateUpdate() override;
  void OnDisable() override { Clear(); }

 private:
  std::vector<Point> points_;
};

}  // namespace engine
