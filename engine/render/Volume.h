#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {

// The depth-of-field post pass: the 3D picture (never the UI) is blurred away from the focus.
class DepthOfField {
 public:
  bool active = false;
  float focusDistance = 10.f;
  // Distance from the focus over which the blur reaches its full strength.
  float focusRange = 6.f;
  // Full-strength blur radius in pixels at 1080 lines.
  float maxBlur = 6.f;
};

// The post-processing overrides a volume applies.
class VolumeProfile {
 public:
  // Empty when the profile has no depth-of-field override.
  std::shared_ptr<DepthOfField> depthOfField;
  bool TryGetDepthOfField(std::shared_ptr<DepthOfField>& out) const {
    out = depthOfField;
    return out != nullptr;
  }
};

// A global post-processing volume: every camera that draws to the screen uses its profile.
class Volume final : public Component {
 public:
  Volume() = default;
  explicit Volume(std::shared_ptr<VolumeProfile> p) : profile(std::move(p)) {}
  std::shared_ptr<VolumeProfile> profile;
};

}  // namespace engine
