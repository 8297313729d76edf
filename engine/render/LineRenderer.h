#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A flat strip through world points that always faces the camera; width and colour run from
// the first point to the last.
class LineRenderer final : public Component {
 public:
  LineRenderer() = default;
  std::vector<Vector3> positions;
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Color startColor = colors::White;
  Color endColor = colors::White;
  // Unlit vertex colour when none is set.
  std::shared_ptr<Material> material;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void set_positionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0u); }
  // Out-of-range indices are ignored.
  void SetPosition(int index, const Vector3& p);
};

}  // namespace engine
