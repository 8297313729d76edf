/*
 * Eases a transform's uniform scale frame by frame, in routines that a host component runs.
 * ScaleTo starts a single Scale, while Pop starts PopRoutine, which awaits two of them in turn, up
 * and then down. Evaluate turns linear progress into eased progress.
 */
#include "match/UiAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ui_animation {

namespace {
constexpr float kPopScale = 1.2f;
constexpr float kPopHalf = 0.2f;

engine::Routine Scale(engine::Ref<engine::Transform> target, float to, float seconds, Ease ease, std::function<void()> done) {
  if (!target) co_return;
  // Only x is read, so a non-uniform scale becomes uniform at the first step.
  const float from = target->localScale().x;
  float t = 0.f;
  while (t < seconds) {
    co_await engine::NextFrame();
    // The target may have gone during the wait; the routine then ends without calling done.
    if (!target) co_return;
    t += engine::Time::deltaTime();
    const float k = Evaluate(ease, engine::math::Clamp01(seconds > 0.f ? t / seconds : 1.f));
    const float s = from + (to - from) * k;
    target->set_localScale(engine::Vector3(s));
  }
  // Lands on the exact end value. With zero seconds the loop is skipped and this is the only
  // write.
  target->set_localScale(engine::Vector3(to));
  if (done) done();
}

engine::Routine PopRoutine(engine::Ref<engine::Transform> target) {
  if (!target) co_return;
  target->set_localScale(engine::Vector3(1));
  co_await Scale(target, kPopScale, kPopHalf, Ease::OutQuad, nullptr);
  co_await Scale(target, 1.f, kPopHalf, Ease::InQuad, nullptr);
}
}  // namespace

float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    // Fast first, then slow: t 0.5 gives 0.75, where InQuad gives 0.25. So 0.1 s into a pop the
    // scale is already 1.15.
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutSine: return -(std::cos(engine::math::kPi * t) - 1.f) * 0.5f;
  }
  return t;
}

engine::Coroutine ScaleTo(engine::Component* host, engine::Transform* target, float to, float seconds, Ease ease,
                          std::function<void()> done) {
  return host->StartCoroutine(Scale(target, to, seconds, ease, std::move(done)));
}

engine::Coroutine Pop(engine::Component* host, engine::Transform* target) { return host->StartCoroutine(PopRoutine(target)); }

}  // namespace ui_animation
