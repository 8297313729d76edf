#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Makes tweens and kills them. Every tween starts playing at once (its first step is in this
// frame's tween pass, or the next frame's when made during that pass), with the default ease
// (OutQuad), game time, no delay and one loop. Value tweens read their start value when they
// first play and write the exact end value when they end, then run OnComplete.
class Tweens {
 public:
  Tweens() = delete;

  // World position, local position and one local axis of a transform.
  static Tween Move(Transform* transform, const Vector3& to, float duration);
  static Tween MoveLocal(Transform* transform, const Vector3& to, float duration);
  static Tween MoveLocalX(Transform* transform, float to, float duration);
  static Tween ScaleLocal(Transform* transform, const Vector3& to, float duration);
  static Tween ScaleLocal(Transform* transform, float uniform, float duration);

  // Any value by getter and setter (slider values, scroll positions, a UI anchored position,
  // colours). The target ties the tween's life to an object and lets KillTweensOf find it.
  static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                  const Object* target = nullptr);
  static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& to,
                  float duration, const Object* target = nullptr);
  static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to,
                  float duration, const Object* target = nullptr);
  static Tween To(std::function<Vector4()> get, std::function<void(Vector4)> set, const Vector4& to,
                  float duration, const Object* target = nullptr);
  // An alpha (an alpha group's, a fade's) by getter and setter.
  static Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                    float duration, const Object* target = nullptr);
  // Only the alpha of a colour; its red, green and blue stay as they are read each frame.
  static Tween FadeColor(std::function<Vector4()> get, std::function<void(Vector4)> set, float alpha,
                         float duration, const Object* target = nullptr);

  // Calls fn once after delay seconds; SetUpdate(TweenUpdate::Realtime) lets it fire while the
  // game is paused. With an owner it dies, uncalled, with the owner.
  static Tween DelayedCall(float delay, std::function<void()> fn, const Object* owner = nullptr);
  static Sequence NewSequence(const Object* target = nullptr);

  // Kill without completing (no end value, no OnComplete); each returns how many it killed.
  static int Kill(const std::string& id);
  // Every top-level tween tied to this object (a transform, an alpha group, a component).
  static int KillTweensOf(const Object* target);
  static int KillAll();
  static int ActiveCount();
  static bool IsTweening(const Object* target);
};

}  // namespace engine
