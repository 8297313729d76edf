/*
 * Runs one animator step by step: parameter values pick a transition, the state's time moves on,
 * events and behaviours are called, and root motion is handed over at the end. Parameter access
 * goes through Param, which checks name and kind, and writes that change a value move a counter
 * the transition search relies on. Behaviours, messages and handlers may call back into the
 * animator, so a generation number is copied before them and compared after each, and the step
 * ends when it moved. Bind must have set up the values and behaviours of the current controller
 * before a step can use them.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/RootMotionHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const char* KindName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "int";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

void Animator::OnEnable() { Run::Get<AnimatorSystem>().Add(this); }

void Animator::set_runtimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  Bind();
}

void Animator::Rebind() { Bind(); }

void Animator::Bind() {
  // Moved before anything is cleared, so a step that is waiting on a callback sees the change and
  // returns without touching the old lists.
  ++generation_;
  ++valuesChanged_;
  values_.clear();
  behaviours_.clear();
  state_ = -1;
  stateTime_ = 0.0;
  entered_ = false;
  deltaPosition_ = velocity_ = Vector3(0.0f);
  if (!controller_ || controller_->states.empty()) return;
  // One value per parameter in the controller's order, so a parameter's index also finds its
  // value.
  for (const auto& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  behaviours_.resize(controller_->states.size());
  // A behaviour that cannot be created is left out, so positions in a state's list may differ from
  // those in its specs.
  for (size_t s = 0; s < controller_->states.size(); ++s)
    for (const auto& spec : controller_->states[s].behaviours)
      if (auto b = StateMachineBehaviour::Create(spec.type, spec.settings)) behaviours_[s].push_back(std::move(b));
  int start = controller_->defaultState;
  // A default outside the list falls back to the first state: with 3 states, both 5 and -1 give 0.
  // The enter behaviours wait for the next Evaluate, because entered_ is still false.
  state_ = start >= 0 && start < static_cast<int>(controller_->states.size()) ? start : 0;
}

// NaN or infinity would spoil the state time for good, so it becomes 1. Negative speeds are kept
// and play backwards.
void Animator::set_speed(float s) { speed_ = std::isfinite(s) ? s : 1.0f; }

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  if (!avatar_) return nullptr;
  auto it = avatar_->bones.find(bone);
  if (it == avatar_->bones.end()) return nullptr;
  return transform()->Find(it->second);
}

// The keys outlive a rebind, so a warning already given is not repeated for a new controller.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  if (warned_.insert(key).second) Log::Warning(text);
}

std::string Animator::ParamLabel(int id) const {
  if (controller_)
    if (int i = controller_->FindParameter(id); i >= 0) return controller_->parameters[i].name;
  return fmt::format("#{}", id);
}

// Finds the parameter through a four-entry cache picked by the low two bits of the id, then checks
// its kind. Ids 2 and 6 both use entry 2 and push each other out, which costs a new look-up but
// gives no wrong answer, since the full id is compared.
const AnimatorControllerParameter* Animator::Param(int id, std::string_view label, AnimatorControllerParameterType type,
                                                   const char* wanted) {
  if (!controller_) {
    WarnOnce("no controller", fmt::format("Animator on '{}' has no controller", name()));
    return nullptr;
  }
  ParameterSeen& seen = parametersSeen_[static_cast<unsigned>(id) & 3u];
  int i;
  // Stamp 0 marks an entry never filled. The controller and its stamp must both match, or the kept
  // index could point at another parameter.
  if (seen.stamp != 0 && seen.controller == controller_.get() && seen.stamp == controller_->indexStamp() && seen.id == id) {
    i = seen.index;
  } else {
    i = controller_->FindParameter(id);
    // Misses are kept too, with a negative index, so asking again for an unknown id skips the
    // search.
    seen = {controller_.get(), controller_->indexStamp(), id, i};
  }
  if (i < 0) {
    WarnOnce(fmt::format("missing {}", id),
             fmt::format("Animator on '{}': parameter '{}' does not exist", name(),
                         label.empty() ? ParamLabel(id) : std::string(label)));
    return nullptr;
  }
  const auto& p = controller_->parameters[i];
  if (p.type != type) {
    // The wanted kind is part of the key, so using one parameter wrongly as a bool and as an int
    // warns once for each.
    WarnOnce(fmt::format("kind {} {}", id, wanted),
             fmt::format("Animator on '{}': parameter '{}' is a {}, not a {}", name(), p.name, KindName(p.type), wanted));
    return nullptr;
  }
  return &p;
}

Animator::Value* Animator::Slot(int id, std::string_view label, AnimatorControllerParameterType type, const char* wanted) {
  const AnimatorControllerParameter* p = Param(id, label, type, wanted);
  // The parameter points into the controller's array, so its distance from the start is the index
  // of its value.
  return p ? &values_[static_cast<size_t>(p - controller_->parameters.data())] : nullptr;
}

void Animator::WriteFloat(int id, std::string_view label, float value) {
  Value* v = Slot(id, label, AnimatorControllerParameterType::Float, "float");
  if (!v) return;
  // The old value stays, since a NaN would make the ordered comparisons in Holds false and spread
  // into root motion scaled by it.
  if (!std::isfinite(value)) {
    WarnOnce(fmt::format("nan {}", id), fmt::format("Animator on '{}': parameter '{}' was given a non-finite value, kept {}",
                                                    name(), ParamLabel(id), v->f));
    return;
  }
  // Compares bits rather than numbers, so going from 0 to -0 counts as a change although the two
  // are equal.
  if (std::memcmp(&v->f, &value, sizeof value) == 0) return;
  v->f = value;
  ++valuesChanged_;
}

void Animator::SetFloat(const std::string& n, float value) { WriteFloat(StringToHash(n), n, value); }
float Animator::GetFloat(int id) { return GetFloatBy(id, {}); }
float Animator::GetFloat(const std::string& n) { return GetFloatBy(StringToHash(n), n); }
float Animator::GetFloatBy(int id, std::string_view label) {
  Value* v = Slot(id, label, AnimatorControllerParameterType::Float, "float");
  return v ? v->f : 0.0f;
}

void Animator::SetBool(int id, bool value) { SetFlag(id, {}, AnimatorControllerParameterType::Bool, value); }
void Animator::SetBool(const std::string& n, bool value) {
  SetFlag(StringToHash(n), n, AnimatorControllerParameterType::Bool, value);
}
bool Animator::GetBool(int id) { return GetFlag(id, {}); }
bool Animator::GetBool(const std::string& n) { return GetFlag(StringToHash(n), n); }
// Accepts the Bool kind alone: reading a trigger this way warns and gives false.
bool Animator::GetFlag(int id, std::string_view label) {
  Value* v = Slot(id, label, AnimatorControllerParameterType::Bool, "bool");
  return v && v->b;
}
// Bools and triggers share the flag b, and the kind check keeps them apart. Writing the value
// already held leaves the counter alone, so a quiet transition search stays valid.
void Animator::SetFlag(int id, std::string_view label, AnimatorControllerParameterType type, bool value) {
  Value* v = Slot(id, label, type, type == AnimatorControllerParameterType::Bool ? "bool" : "trigger");
  if (!v || v->b == value) return;
  v->b = value;
  ++valuesChanged_;
}

void Animator::SetInteger(int id, int value) { SetInt(id, {}, value); }
void Animator::SetInteger(const std::string& n, int value) { SetInt(StringToHash(n), n, value); }
int Animator::GetInteger(int id) { return GetInt(id, {}); }
int Animator::GetInteger(const std::string& n) { return GetInt(StringToHash(n), n); }
void Animator::SetInt(int id, std::string_view label, int value) {
  Value* v = Slot(id, label, AnimatorControllerParameterType::Int, "int");
  if (!v || v->i == value) return;
  v->i = value;
  ++valuesChanged_;
}
int Animator::GetInt(int id, std::string_view label) {
  Value* v = Slot(id, label, AnimatorControllerParameterType::Int, "int");
  return v ? v->i : 0;
}

void Animator::SetTrigger(int id) { SetFlag(id, {}, AnimatorControllerParameterType::Trigger, true); }
void Animator::SetTrigger(const std::string& n) { SetFlag(StringToHash(n), n, AnimatorControllerParameterType::Trigger, true); }
void Animator::ResetTrigger(int id) { SetFlag(id, {}, AnimatorControllerParameterType::Trigger, false); }
void Animator::ResetTrigger(const std::string& n) {
  SetFlag(StringToHash(n), n, AnimatorControllerParameterType::Trigger, false);
}

bool Animator::HasParameter(int id) const { return controller_ && controller_->FindParameter(id) >= 0; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  AnimatorStateInfo info;
  if (layerIndex != 0) {
    WarnOnce(fmt::format("layer {}", layerIndex),
             fmt::format("Animator on '{}': layer {} does not exist", name(), layerIndex));
    return info;
  }
  if (!controller_ || state_ < 0) return info;
  const auto& s = controller_->states[state_];
  info.name = s.name;
  info.shortNameHash = s.nameHash;
  info.length = s.length;
  info.loop = s.loop;
  info.speed = s.speed;
  // Not wrapped for loops: 3 seconds into a 2-second state gives 1.5, one full loop and a half.
  info.normalizedTime = static_cast<float>(stateTime_ / s.length);
  return info;
}

void Animator::Play(const std::string& stateName, int layerIndex, float normalizedTime) {
  PlayState(StringToHash(stateName), stateName, layerIndex, normalizedTime);
}

void Animator::Play(int stateNameHash, int layerIndex, float normalizedTime) {
  PlayState(stateNameHash, fmt::format("#{}", stateNameHash), layerIndex, normalizedTime);
}

// Jumps without testing transitions, and exits and enters even when the target is the current
// state. A failed look-up leaves the current state playing and warns on every call.
void Animator::PlayState(int stateNameHash, const std::string& label, int layerIndex, float normalizedTime) {
  if (!controller_) {
    WarnOnce("no controller", fmt::format("Animator on '{}' has no controller", name()));
    return;
  }
  int target = controller_->FindState(stateNameHash);
  if (layerIndex != 0 || target < 0) {
    Log::Warning(fmt::format("Animator on '{}': state '{}' on layer {} could not be found", name(), label, layerIndex));
    return;
  }
  if (!std::isfinite(normalizedTime) || normalizedTime < 0.0f) normalizedTime = 0.0f;
  // Moved before the exit behaviours run, so an Evaluate further up the call stack stops. If an
  // exit behaviour calls Play itself, the number moves again and the inner jump wins.
  std::uint64_t generation = ++generation_;
  ExitState();
  if (Interrupted(generation)) return;
  // Normalised time becomes seconds: 0.25 in a 4-second state starts at 1.0.
  EnterState(target, static_cast<double>(normalizedTime) * controller_->states[target].length);
}

// Life is tested first, so the generation of a destroyed animator is not read.
bool Animator::Interrupted(std::uint64_t generation) const { return !IsAlive(this) || generation != generation_; }

bool Animator::Holds(const AnimatorCondition& c) const {
  const auto& p = controller_->parameters[c.parameter];
  const Value& v = values_[c.parameter];
  // Ints are compared as floats, which is exact up to 16777216; beyond that neighbouring values
  // can compare equal.
  float x = p.type == AnimatorControllerParameterType::Float ? v.f : static_cast<float>(v.i);
  switch (c.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    // Strict, as is Less: a value of 0.5 against a threshold of 0.5 satisfies neither.
    case AnimatorConditionMode::Greater: return x > c.threshold;
    case AnimatorConditionMode::Less: return x < c.threshold;
    case AnimatorConditionMode::Equals: return x == c.threshold;
    case AnimatorConditionMode::NotEqual: return x != c.threshold;
  }
  return false;
}

// Tests start, self-transition, exit time and then conditions, all of which must hold; a
// transition without conditions needs only the earlier tests.
bool Animator::CanFire(const AnimatorStateTransition& t) const {
  if (t.from != AnimatorStateTransition::kAnyState && t.from != state_) return false;
  if (t.to == state_ && !t.canTransitionToSelf) return false;
  // The time counts on through loops, so an exit time of 0.75 in a 2-second state is met from 1.5
  // seconds onward, not just near the end of each loop.
  if (t.hasExitTime && stateTime_ / controller_->states[state_].length < t.exitTime) return false;
  for (const auto& c : t.conditions)
    if (!Holds(c)) return false;
  return true;
}

void Animator::EnterState(int state, double time) {
  state_ = state;
  stateTime_ = time;
  // Set before the behaviours run, so if one of them calls Play, this state still gets its exit
  // behaviours.
  entered_ = true;
  std::uint64_t generation = generation_;
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
  auto& list = behaviours_[state];
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->OnStateEnter(*this, info, 0);
    if (Interrupted(generation)) return;
  }
}

void Animator::ExitState() {
  if (state_ < 0 || !entered_) return;
  // Cleared first, so a Play made by an exit behaviour does not run this state's exit behaviours a
  // second time.
  entered_ = false;
  std::uint64_t generation = generation_;
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
  auto& list = behaviours_[state_];
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->OnStateExit(*this, info, 0);
    if (Interrupted(generation)) return;
  }
}

// An event is due when it lies in the span from `from` up to but not including `to`. One exactly
// at `to` waits for the next step, which begins there, so it is neither lost nor sent twice. When
// time stands still or runs backwards, no event is due.
void Animator::FireEvents(const AnimatorStateData& state, double from, double to) {
  std::uint64_t generation = generation_;
  for (size_t i = 0; i < state.events.size(); ++i) {
    const AnimationEventData& e = state.events[i];
    bool due;
    if (state.loop) {
      // The first occurrence of the event at or after `from`, in any loop.
      double k = std::ceil((from - e.time) / state.length);
      // With length 2, event time 0.5 and a step from 2.4 to 2.6, k is ceil(0.95) = 1, and the
      // occurrence at 2.5 is due. A step that spans several loops still sends the event once.
      due = e.time + std::max(0.0, k) * state.length < to;
    } else {
      due = from <= e.time && e.time < to;
    }
    if (!due) continue;
    bool received = false;
    for (const auto& c : gameObject()->components())
      if (c->HasMethod(e.function)) received = true;
    if (!received) {
      WarnOnce("event " + e.function, fmt::format("Animation event '{}' of state '{}' on '{}' has no receiver", e.function,
                                                  state.name, name()));
      continue;
    }
    gameObject()->SendMessage(e.function);
    if (Interrupted(generation)) return;
  }
}

void Animator::Evaluate(float dt) {
  if (!controller_ || state_ < 0 || !std::isfinite(dt) || dt < 0.0f) return;
  std::shared_ptr<AnimatorController> keep = controller_;  // a callback may swap the controller
  std::uint64_t generation = generation_;

  // The first step after a bind runs the enter behaviours here, before transitions are looked at.
  if (!entered_) {
    EnterState(state_, stateTime_);
    if (Interrupted(generation)) return;
  }
  // Transitions from any state are tried first, then those of the current state, in data order;
  // at most one fires per evaluation.
  const AnimatorStateTransition* fire = nullptr;
  const std::vector<int>* fromState = controller_->TransitionsFrom(state_);
  if (fromState && controller_->TransitionListsCurrent()) {
    // All five must match, as a change in any of them could let a transition fire that failed last
    // time.
    const bool quiet = quiet_.valid && quiet_.controller == controller_.get() && quiet_.generation == generation_ &&
                       quiet_.values == valuesChanged_ && quiet_.state == state_;
    if (!quiet) {
      // The controller's lists name, in data order, the transitions each pass would pick out.
      const std::vector<AnimatorStateTransition>& all = controller_->transitions;
      bool timed = false;
      for (const std::vector<int>* list : {controller_->TransitionsFromAnyState(), fromState}) {
        for (int i : *list) {
          const AnimatorStateTransition& t = all[static_cast<size_t>(i)];
          // Noted even when the transition fails, because one with an exit time can become ready
          // by time alone, without a value changing.
          timed = timed || t.hasExitTime;
          if (CanFire(t)) {
            fire = &t;
            break;
          }
        }
        if (fire) break;
      }
      quiet_ = {controller_.get(), generation_, valuesChanged_, state_, !fire && !timed};
    }
  } else {
    // Slower search without the lists, in the same order: pass 0 takes any-state transitions, pass
    // 1 those of the current state.
    for (int pass = 0; pass < 2 && !fire; ++pass)
      for (const auto& t : controller_->transitions)
        // The pass's own test of where a transition starts, before the full check (which makes it again).
        if ((pass == 0 ? t.from == AnimatorStateTransition::kAnyState
                       : t.from != AnimatorStateTransition::kAnyState && t.from == state_) &&
            CanFire(t)) {
          fire = &t;
          break;
        }
  }
  // Only triggers tested by the fired transition are used up. They are cleared before the exit and
  // enter behaviours run, so a trigger set again by one of those stays for the next step.
  if (fire) {
    for (const auto& c : fire->conditions)
      if (controller_->parameters[c.parameter].type == AnimatorControllerParameterType::Trigger &&
          values_[c.parameter].b) {
        values_[c.parameter].b = false;
        ++valuesChanged_;
      }
    int to = fire->to;
    ExitState();
    if (Interrupted(generation)) return;
    // The new state starts at 0 and then takes this whole step below; time spent beyond the exit
    // time is not carried over.
    EnterState(to, 0.0);
    if (Interrupted(generation)) return;
  }

  const AnimatorStateData& state = controller_->states[state_];
  // Both speeds scale the step: dt 0.02 with animator speed 2 and state speed 1.5 gives 0.06
  // seconds.
  double step = static_cast<double>(dt) * speed_ * state.speed;
  double from = stateTime_;
  // Playing backwards stops at the start of the state instead of going below zero.
  stateTime_ = std::max(0.0, stateTime_ + step);
  FireEvents(state, from, stateTime_);
  if (Interrupted(generation)) return;

  // The state's description is made only for behaviours to read (most states have none).
  auto& list = behaviours_[state_];
  if (!list.empty()) {
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->OnStateUpdate(*this, info, 0);
      if (Interrupted(generation)) return;
    }
  }

  Vector3 local = state.rootMotion.velocity;
  if (state.rootMotion.scaleParameter >= 0) local *= values_[state.rootMotion.scaleParameter].f;
  Transform* t = transform();
  deltaPosition_ = t->rotation() * local * static_cast<float>(step);
  // Divides by dt, not by the scaled step, so playback speed shows in it: 3 units per second at
  // speed 2 gives 6. A zero dt gives zero rather than a division by zero.
  velocity_ = dt > 0.0f ? deltaPosition_ / dt : Vector3(0.0f);
  rootPosition_ = t->position() + deltaPosition_;
  rootRotation_ = t->rotation();
  // Comes last, since handlers read the delta, velocity and root position set just above.
  HandRootMotion();
}

void Animator::HandRootMotion() {
  if (rootMotionHandlersVersion_ != World::structureVersion()) {
    // Components of classes known to be no handler coming or going (a hit's effect) leave the
    // list as it is.
    if (!World::ChangedOnlyBy(rootMotionHandlersVersion_, [](const std::type_info& type, std::uint8_t) {
          return detail::KnownNotA<RootMotionHandler>(type);
        })) {
      rootMotionHandlers_.clear();
      for (const auto& c : gameObject()->components())
        if (auto* h = detail::ComponentAs<RootMotionHandler>(c.get())) rootMotionHandlers_.emplace_back(c.get(), h);
    }
    // Stored even when the list was kept, so changes already judged harmless are not looked at
    // again.
    rootMotionHandlersVersion_ = World::structureVersion();
  }
  // Tests for handlers on the object, enabled or not: with only disabled ones, the animator does
  // not move the object either.
  if (rootMotionHandlers_.empty()) {
    if (applyRootMotion_) transform()->set_position(rootPosition_);
    return;
  }
  // The handlers enabled now are the ones called, even if an earlier one changes the list.
  constexpr size_t kInline = 8;
  std::pair<Component*, RootMotionHandler*> inlineList[kInline];
  std::vector<std::pair<Component*, RootMotionHandler*>> longList;
  size_t count = 0;
  for (const auto& h : rootMotionHandlers_) {
    if (!h.first->isActiveAndEnabled()) continue;
    if (count < kInline) {
      inlineList[count++] = h;
    } else {
      // The ninth handler moves the list to the heap: the first eight are copied over, and later
      // ones are added behind them in order.
      if (longList.empty()) longList.assign(inlineList, inlineList + kInline);
      longList.push_back(h);
      ++count;
    }
  }
  const auto* handlers = longList.empty() ? inlineList : longList.data();
  std::uint64_t generation = generation_;
  for (size_t i = 0; i < count; ++i) {
    Component* c = handlers[i].first;
    // Checked again because an earlier handler may have destroyed or disabled this one since the
    // list was made.
    if (!IsAlive(c) || !c->isActiveAndEnabled()) continue;
    handlers[i].second->OnAnimatorMove();
    if (Interrupted(generation)) return;
  }
}

}  // namespace engine
