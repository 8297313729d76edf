/*
 * Builds tween cores from getters, setters and targets, and hands them to the run's tween system.
 * The value factories share one template, which supplies the three steps of a value tween: read
 * the start, write an eased value, write the end. Delayed calls and sequences skip that template
 * and fill in a core directly. Each factory returns a handle to the listed core, so chained
 * setters still apply before its first step. Bad arguments log a warning and give an empty handle,
 * on which those setters do nothing.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
std::shared_ptr<detail::TweenCore> NewCore(float duration, const Object* target) {
  auto core = std::make_shared<detail::TweenCore>();
  // A negative or NaN duration becomes 0, which makes the tween end on its first step once any
  // delay is over.
  core->duration = duration > 0 ? duration : 0;
  if (target) core->targetLife = target->life();
  return core;
}

Tween Play(std::shared_ptr<detail::TweenCore> core) {
  // Passes a copy of the pointer, so the list and the returned handle share one core.
  Run::Get<TweenSystem>().Add(core);
  return Tween(std::move(core));
}

// A tween from the value read when it first plays to `to`; the eased progress may pass 1.
template <class V>
Tween ValueTween(std::function<V()> get, std::function<void(V)> set, V to, float duration, const Object* target) {
  if (!get || !set) {
    Log::Warning("A value tween needs both a getter and a setter");
    return {};
  }
  auto core = NewCore(duration, target);
  // Held by shared pointer because capture and apply are separate closures: what one stores, the
  // other must read.
  auto start = std::make_shared<V>();
  core->capture = [get, start] { *start = get(); };
  // From 2 to 10, eased progress 0.5 sets 6 and an overshoot of 1.1 sets 10.8.
  core->apply = [set, start, to](float eased) { set(*start + (to - *start) * eased); };
  // Writes the target value itself, free of the rounding that interpolation could leave.
  core->applyEnd = [set, to] { set(to); };
  return Play(std::move(core));
}

// True means the caller must give up and return an empty handle.
bool Missing(const Transform* t) {
  if (t) return false;
  Log::Warning("A transform tween needs a transform");
  return true;
}
}  // namespace

Tween Tweens::Move(Transform* t, const Vector3& to, float duration) {
  if (Missing(t)) return {};
  // The closures keep a plain pointer to the transform. Passing it as the target too is what gets
  // the tween killed, before its next step, once the transform is destroyed.
  return ValueTween<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); }, to, duration, t);
}

Tween Tweens::MoveLocal(Transform* t, const Vector3& to, float duration) {
  if (Missing(t)) return {};
  return ValueTween<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); }, to,
                             duration, t);
}

Tween Tweens::MoveLocalX(Transform* t, float to, float duration) {
  if (Missing(t)) return {};
  return ValueTween<float>(
      [t] { return t->localPosition().x; },
      [t](float x) {
        // The position is read again at each step and only x replaced, so changes made elsewhere
        // to y and z survive.
        Vector3 p = t->localPosition();
        p.x = x;
        t->set_localPosition(p);
      },
      to, duration, t);
}

Tween Tweens::ScaleLocal(Transform* t, const Vector3& to, float duration) {
  if (Missing(t)) return {};
  return ValueTween<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->set_localScale(v); }, to, duration,
                             t);
}

Tween Tweens::ScaleLocal(Transform* t, float uniform, float duration) {
  // The other overload does the null check.
  return ScaleLocal(t, Vector3(uniform), duration);
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                 const Object* target) {
  // Without a target, nothing ends the tween when objects used by the getter or setter go away;
  // the caller must then keep them alive or kill it.
  return ValueTween<float>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& to, float duration,
                 const Object* target) {
  return ValueTween<Vector2>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to, float duration,
                 const Object* target) {
  return ValueTween<Vector3>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::To(std::function<Vector4()> get, std::function<void(Vector4)> set, const Vector4& to, float duration,
                 const Object* target) {
  return ValueTween<Vector4>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration,
                   const Object* target) {
  return ValueTween<float>(std::move(getAlpha), std::move(setAlpha), to, duration, target);
}

Tween Tweens::FadeColor(std::function<Vector4()> get, std::function<void(Vector4)> set, float alpha, float duration,
                        const Object* target) {
  // Checked here because the wrappers built below are never empty, so the template's own check
  // would let a missing function through.
  if (!get || !set) {
    Log::Warning("A value tween needs both a getter and a setter");
    return {};
  }
  auto withAlpha = [get, set](float a) {
    // Reads the current colour at each step, so only alpha is driven.
    Vector4 c = get();
    c.a = a;
    set(c);
  };
  return ValueTween<float>([get] { return get().a; }, withAlpha, alpha, duration, target);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, const Object* owner) {
  // The wait is the tween's duration, not its delay, and there is no value to write. SetDelay
  // would add to the wait, and OnComplete would replace fn.
  auto core = NewCore(delay, owner);
  core->onComplete = std::move(fn);
  return Play(std::move(core));
}

Sequence Tweens::NewSequence(const Object* target) {
  // Its own duration stays 0, since the length comes from the entries. It is listed at once, so
  // entries must be appended before its first step; still empty by then, it completes immediately
  // unless it has a delay or further loops.
  auto core = NewCore(0, target);
  core->isSequence = true;
  Run::Get<TweenSystem>().Add(core);
  return Sequence(std::move(core));
}

// Ids are matched against top-level tweens only; one that has joined a sequence stops or plays on
// with that sequence.
int Tweens::Kill(const std::string& id) { return Run::Get<TweenSystem>().Kill(id); }
int Tweens::KillTweensOf(const Object* target) { return Run::Get<TweenSystem>().KillTweensOf(target); }
int Tweens::KillAll() { return Run::Get<TweenSystem>().KillAll(); }
int Tweens::ActiveCount() { return Run::Get<TweenSystem>().activeCount(); }
bool Tweens::IsTweening(const Object* target) { return Run::Get<TweenSystem>().IsTweening(target); }

}  // namespace engine
