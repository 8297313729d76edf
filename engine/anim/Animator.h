#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RootMotionHandler;

// Plays an animator controller on its object: parameters, the current state and its time,
// transitions, clip events sent as messages to the object, state behaviours and root motion.
// Animators are evaluated once per frame, after the navigation agents and before LateUpdate.
class Animator final : public Behaviour {
 public:
  Animator() = default;

  // The id of a parameter or state name; the same name always gives the same id.
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // The controller being played. Assigning one (even the same one again) rebinds: parameters
  // return to their defaults and the default state starts from its beginning. None stops it.
  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void set_runtimeAnimatorController(std::shared_ptr<AnimatorController> controller);
  // Binds the current controller anew, as an assignment does.
  void Rebind();

  // The skeleton description used for bone look-ups.
  const std::shared_ptr<Avatar>& avatar() const { return avatar_; }
  void set_avatar(std::shared_ptr<Avatar> avatar) { avatar_ = std::move(avatar); }
  // The object that plays the bone, or null without an avatar or such a child.
  Transform* GetBoneTransform(HumanBodyBones bone) const;

  // Whether the animator moves its object by root motion when no root-motion handler takes it.
  bool applyRootMotion() const { return applyRootMotion_; }
  void set_applyRootMotion(bool on) { applyRootMotion_ = on; }
  // Playback speed of every state (1 = as authored).
  float speed() const { return speed_; }
  void set_speed(float s);

  // Parameters. An unknown name or id, or one of another kind, is a warning (once per
  // parameter) and has no effect; reads of it give 0 / false.
  void SetFloat(const std::string& name, float value);
  // By id, read and written every frame by the figures: a look-up still kept is answered here.
  void SetFloat(int id, float value) {
    Value* v = KeptSlot(id, AnimatorControllerParameterType::Float);
    if (!v || !std::isfinite(value)) return WriteFloat(id, {}, value);
    if (std::memcmp(&v->f, &value, sizeof value) == 0) return;
    v->f = value;
    ++valuesChanged_;
  }
  float GetFloat(const std::string& name);
  float GetFloat(int id);
  // By a name whose id (StringToHash) the caller worked out once; the name is for the warning.
  float GetFloat(int id, std::string_view name) {
    const Value* v = KeptSlot(id, AnimatorControllerParameterType::Float);
    return v ? v->f : GetFloatBy(id, name);
  }
  void SetBool(const std::string& name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(const std::string& name);
  bool GetBool(int id);
  void SetInteger(const std::string& name, int value);
  void SetInteger(int id, int value);
  int GetInteger(const std::string& name);
  int GetInteger(int id);
  // A trigger stays set until a transition that tests it fires (which clears it) or it is reset.
  void SetTrigger(const std::string& name);
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int id);
  bool HasParameter(int id) const;

  // Layer 0 is the only layer; other indices give an empty info (with a warning once).
  int layerCount() const { return 1; }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  // The state playing on layer 0 (null with none) and its normalised time, as that info gives
  // them, without making a copy of the name: a figure's pose reads them every frame.
  const AnimatorStateData* currentState() const {
    return controller_ && state_ >= 0 ? &controller_->states[static_cast<size_t>(state_)] : nullptr;
  }
  float currentNormalizedTime() const {
    const AnimatorStateData* s = currentState();
    return s ? static_cast<float>(stateTime_ / s->length) : 0.0f;
  }
  // Jumps to a state at a normalised time (0 = its start); an unknown state is a warning.
  void Play(const std::string& stateName, int layerIndex = 0, float normalizedTime = 0.0f);
  void Play(int stateNameHash, int layerIndex = 0, float normalizedTime = 0.0f);

  // Root motion of the last evaluation, in world space.
  Vector3 deltaPosition() const { return deltaPosition_; }
  Quaternion deltaRotation() const { return math::Identity; }
  // Where root motion puts the object: its position at the last evaluation plus the delta.
  Vector3 rootPosition() const { return rootPosition_; }
  Quaternion rootRotation() const { return rootRotation_; }
  // deltaPosition / the last evaluation's time.
  Vector3 velocity() const { return velocity_; }

  // The behaviours of this animator's states of type T, in state order.
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (auto& list : behaviours_)
      for (auto& b : list)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }

  // One step of dt scaled seconds: transitions, time and clip events, behaviours, root motion.
  // The animator system calls it; tests may too.
  void Evaluate(float dt);

  void OnEnable() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  const AnimatorControllerParameter* Param(int id, std::string_view label, AnimatorControllerParameterType type,
                                           const char* wanted);
  // The value slot of a parameter of the kind, or null after a warning (label: the name, if known).
  Value* Slot(int id, std::string_view label, AnimatorControllerParameterType type, const char* wanted);
  // What Slot gives when the last look-up of the id still stands and found a parameter of the
  // kind; null for every other case, which Slot then decides (and warns of).
  Value* KeptSlot(int id, AnimatorControllerParameterType type) {
    const AnimatorController* c = controller_.get();
    if (!c) return nullptr;
    const ParameterSeen& seen = parametersSeen_[static_cast<unsigned>(id) & 3u];
    if (seen.stamp == 0 || seen.controller != c || seen.stamp != c->indexStamp() || seen.id != id || seen.index < 0)
      return nullptr;
    if (c->parameters[static_cast<size_t>(seen.index)].type != type) return nullptr;
    return &values_[static_cast<size_t>(seen.index)];
  }
  void WriteFloat(int id, std::string_view label, float value);
  float GetFloatBy(int id, std::string_view label);
  void SetFlag(int id, std::string_view label, AnimatorControllerParameterType type, bool value);
  bool GetFlag(int id, std::string_view label);
  void SetInt(int id, std::string_view label, int value);
  int GetInt(int id, std::string_view label);
  void WarnOnce(const std::string& key, const std::string& text) const;
  std::string ParamLabel(int id) const;
  void Bind();
  bool Holds(const AnimatorCondition& c) const;
  bool CanFire(const AnimatorStateTransition& t) const;
  void EnterState(int state, double time);
  void ExitState();
  void FireEvents(const AnimatorStateData& state, double from, double to);
  void HandRootMotion();
  void PlayState(int stateNameHash, const std::string& label, int layerIndex, float normalizedTime);
  // True when a callback rebound, re-entered or destroyed the animator, so the step must stop.
  bool Interrupted(std::uint64_t generation) const;

  std::shared_ptr<AnimatorController> controller_;
  std::shared_ptr<Avatar> avatar_;
  std::vector<Value> values_;
  // Moves whenever a parameter's value changes (a write of the value already held is none).
  std::uint64_t valuesChanged_ = 0;
  // The last transition search found none to fire and none of those it tried waits on the clip's
  // time: with the same state, controller and values the next search finds none again.
  struct QuietSearch {
    const AnimatorController* controller = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t values = 0;
    int state = -1;
    bool valid = false;
  };
  QuietSearch quiet_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  int state_ = -1;
  double stateTime_ = 0.0;  // seconds since the state began (clip speed applied)
  bool entered_ = false;    // the current state's enter behaviours have run
  std::uint64_t generation_ = 0;
  // The last parameter look-ups, by the low bits of the name's hash: a figure asks for the same
  // few every frame.
  struct ParameterSeen {
    const AnimatorController* controller = nullptr;
    std::uint64_t stamp = 0;
    int id = 0;
    int index = -1;
  };
  ParameterSeen parametersSeen_[4];
  bool applyRootMotion_ = false;
  float speed_ = 1.0f;
  Vector3 deltaPosition_{0.0f};
  Vector3 rootPosition_{0.0f};
  Quaternion rootRotation_{1, 0, 0, 0};
  Vector3 velocity_{0.0f};
  mutable std::set<std::string> warned_;
  // The object's root motion handlers in component order, found again only when components come
  // or go: the cast that finds them costs more than the rest of a step.
  std::vector<std::pair<Component*, RootMotionHandler*>> rootMotionHandlers_;
  std::uint64_t rootMotionHandlersVersion_ = 0;
};

}  // namespace engine
