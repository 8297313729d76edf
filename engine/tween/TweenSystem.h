#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Run.h"
#include "engine/tween/Tween.h"

namespace engine {

// Plays every top-level tween and sequence of the run, once per frame after the routines
// (game-time tweens by the scaled frame time, real-time ones by the real frame time). A tween
// made during this pass starts in the next frame. Tweens on inactive objects keep running.
class TweenSystem final : public System {
 public:
  TweenSystem() = default;
  void AfterRoutines() override;

  void Add(std::shared_ptr<detail::TweenCore> core);
  // Takes a tween off the frame list (a sequence now drives it); false when it is not there.
  bool Detach(const detail::TweenCore* core);
  int Kill(const std::string& id);
  int KillTweensOf(const Object* target);
  int KillAll();
  int activeCount() const;
  bool IsTweening(const Object* target) const;

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> active_;
};

}  // namespace engine
