#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// The arm-reach rig of a figure: a chain of three bones (root, mid, tip) that reaches for a
// target, blended in by weight. It holds the data; the figure's pose reads it.
class TwoBoneIKConstraint final : public Behaviour {
 public:
  TwoBoneIKConstraint() = default;

  Ref<Transform> root;
  Ref<Transform> mid;
  Ref<Transform> tip;
  Ref<Transform> target;
  Ref<Transform> hint;

  // How much the reach overrides the animated arm, 0..1.
  float weight() const { return weight_; }
  void set_weight(float w) { weight_ = math::Clamp01(w); }

  // True when the chain and the target are all set and alive.
  bool IsValid() const { return root.get() && mid.get() && tip.get() && target.get(); }

 private:
  float weight_ = 0.0f;
};

}  // namespace engine
