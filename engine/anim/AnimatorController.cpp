/*
 * Turns a JSON asset into a controller whose names are resolved to indices, so that users of it
 * need no string look-ups. FromJson reads parameters, then states, then transitions, because each
 * stage refers by name to what an earlier one stored. Index() runs after each stage to rebuild the
 * hash maps, and its last run also sorts the finished transitions by source state. A broken entry
 * is logged or quietly passed over and loading goes on; an asset that is not an object, or that
 * yields no state, gives null.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Matches the exact spelling, case included. On false, out keeps its old value, so callers must
// drop the entry.
bool ReadType(const std::string& text, AnimatorControllerParameterType& out) {
  if (text == "Float") out = AnimatorControllerParameterType::Float;
  else if (text == "Int") out = AnimatorControllerParameterType::Int;
  else if (text == "Bool") out = AnimatorControllerParameterType::Bool;
  else if (text == "Trigger") out = AnimatorControllerParameterType::Trigger;
  else return false;
  return true;
}

bool ReadMode(const std::string& text, AnimatorConditionMode& out) {
  if (text == "If") out = AnimatorConditionMode::If;
  else if (text == "IfNot") out = AnimatorConditionMode::IfNot;
  else if (text == "Greater") out = AnimatorConditionMode::Greater;
  else if (text == "Less") out = AnimatorConditionMode::Less;
  else if (text == "Equals") out = AnimatorConditionMode::Equals;
  else if (text == "NotEqual") out = AnimatorConditionMode::NotEqual;
  else return false;
  return true;
}

// A finite number under key, else the fallback (with a warning naming the key when present but wrong).
// Far beyond any clip length, speed or threshold a controller uses; a wilder number is a broken file.
constexpr float kLimit = 1e5f;

// A missing key is normal and gives the fallback silently. A value out of range is replaced, not
// clamped: with hi at 3600 and a fallback of 1, 4000 becomes 1. The fallback itself is not checked
// against the range.
float Number(const Json& j, const char* key, float fallback, const std::string& where, float lo = -kLimit,
             float hi = kLimit) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  // The type is tested before get<float>(), which throws on a string or an object.
  const float v = it->is_number() ? it->get<float>() : 0.f;
  if (!it->is_number() || !std::isfinite(v) || v < lo || v > hi) {
    Log::Warning(fmt::format("Animator controller '{}': '{}' is not a number from {} to {}, using {}", where, key, lo,
                             hi, fallback));
    return fallback;
  }
  return v;
}

// A value of the wrong type counts as missing, without a warning: 1 or "true" gives the fallback.
bool Flag(const Json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Missing and non-string values both come back empty, so callers need one test for "no usable
// text".
std::string Text(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

int AnimatorController::FindParameter(int nameHash) const {
  auto it = parameterByHash_.find(nameHash);
  return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int nameHash) const {
  auto it = stateByHash_.find(nameHash);
  return it == stateByHash_.end() ? -1 : it->second;
}

// Compares hashes, not text, so it finds only states that the last Index() saw.
int AnimatorController::FindState(const std::string& stateName) const { return FindState(AnimatorHash(stateName)); }

void AnimatorController::Index() {
  // One counter serves all controllers, so two of them never share a stamp, and a look-up cached
  // for one cannot pass as valid for another.
  static std::uint64_t stamps = 0;
  indexStamp_ = ++stamps;
  parameterByHash_.clear();
  stateByHash_.clear();
  for (size_t i = 0; i < parameters.size(); ++i) {
    parameters[i].nameHash = AnimatorHash(parameters[i].name);
    // emplace keeps the entry already there, so when two parameters share a name the first is the
    // one found by hash, though both stay in the vector.
    parameterByHash_.emplace(parameters[i].nameHash, static_cast<int>(i));
  }
  for (size_t i = 0; i < states.size(); ++i) {
    states[i].nameHash = AnimatorHash(states[i].name);
    stateByHash_.emplace(states[i].nameHash, static_cast<int>(i));
  }
  fromAny_.clear();
  // One empty list per state, so the states must be in place before this runs; states added later
  // have no list until the next call.
  fromState_.assign(states.size(), {});
  for (size_t i = 0; i < transitions.size(); ++i) {
    const int from = transitions[i].from;
    // Positions are pushed in ascending order, which keeps data order within each list. A source
    // that is neither kAnyState nor a valid state index lands in no list.
    if (from == AnimatorStateTransition::kAnyState) fromAny_.push_back(static_cast<int>(i));
    else if (from >= 0 && static_cast<size_t>(from) < states.size()) fromState_[static_cast<size_t>(from)].push_back(static_cast<int>(i));
  }
  // Only the count is remembered, so adding or removing a transition shows as stale, while editing
  // one in place does not and needs a new Index() call.
  indexedTransitions_ = transitions.size();
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json) {
  if (!json.is_object()) {
    Log::Error("Animator controller: the asset is not a JSON object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = Text(json, "name");
  const std::string& where = c->name;

  if (auto it = json.find("parameters"); it != json.end() && it->is_array()) {
    for (const Json& p : *it) {
      AnimatorControllerParameter param;
      // A non-object entry gets an empty name, and the test below then rejects it before its type
      // is read.
      param.name = p.is_object() ? Text(p, "name") : std::string();
      if (param.name.empty() || !ReadType(Text(p, "type"), param.type)) {
        Log::Warning(fmt::format("Animator controller '{}': skipped a parameter without a name or a known type", where));
        continue;
      }
      if (param.type == AnimatorControllerParameterType::Float) param.defaultFloat = Number(p, "default", 0.0f, where);
      // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
      // -3. The limit in Number keeps the result well inside int.
      if (param.type == AnimatorControllerParameterType::Int)
        param.defaultInt = static_cast<int>(std::lround(Number(p, "default", 0.0f, where)));
      if (param.type == AnimatorControllerParameterType::Bool) param.defaultBool = Flag(p, "default", false);
      c->parameters.push_back(param);
    }
  }
  // Parameters must be indexed before states and transitions refer to them by name.
  c->Index();
  auto parameterIndex = [&](const std::string& name) { return c->FindParameter(AnimatorHash(name)); };

  if (auto it = json.find("states"); it != json.end() && it->is_array()) {
    for (const Json& s : *it) {
      AnimatorStateData state;
      state.name = s.is_object() ? Text(s, "name") : std::string();
      if (state.name.empty()) {
        Log::Warning(fmt::format("Animator controller '{}': skipped a state without a name", where));
        continue;
      }
      // A length of 0 or 4000 lies outside 0.001 to 3600 and becomes 1 s, so the stored length is
      // positive.
      state.length = Number(s, "length", 1.0f, where, 1e-3f, 3600.f);
      if (state.length <= 0.0f) {
        Log::Warning(fmt::format("Animator controller '{}': state '{}' has no length, using 1 s", where, state.name));
        state.length = 1.0f;
      }
      state.loop = Flag(s, "loop", false);
      state.speed = Number(s, "speed", 1.0f, where);
      if (auto b = s.find("blend"); b != s.end() && b->is_array())
        for (const Json& name : *b) {
          // Unknown names leave no gap: with three names of which the second is unknown, the third
          // ends up at position 1. The parameter's type is not checked here.
          int index = name.is_string() ? parameterIndex(name.get<std::string>()) : -1;
          if (index < 0)
            Log::Warning(fmt::format("Animator controller '{}': state '{}' blends on an unknown parameter", where, state.name));
          else
            state.blendParameters.push_back(index);
        }
      if (auto e = s.find("events"); e != s.end() && e->is_array())
        for (const Json& ev : *e) {
          AnimationEventData event;
          event.function = ev.is_object() ? Text(ev, "function") : std::string();
          if (event.function.empty()) {
            Log::Warning(fmt::format("Animator controller '{}': state '{}' has an event without a function", where, state.name));
            continue;
          }
          // A negative time moves to the start of the clip, so -0.5 becomes 0. Events stay in file
          // order, not sorted by time, and may lie beyond the clip's length.
          event.time = std::max(0.0f, Number(ev, "time", 0.0f, where));
          state.events.push_back(event);
        }
      if (auto r = s.find("rootMotion"); r != s.end() && r->is_object()) {
        if (auto v = r->find("velocity"); v != r->end() && v->is_array() && v->size() == 3 && (*v)[0].is_number() &&
                                           (*v)[1].is_number() && (*v)[2].is_number())
          state.rootMotion.velocity = Vector3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
        const Vector3& v3 = state.rootMotion.velocity;
        // One non-finite component clears the whole velocity, so the state then has no root
        // motion.
        if (!std::isfinite(v3.x) || !std::isfinite(v3.y) || !std::isfinite(v3.z)) state.rootMotion.velocity = Vector3(0.0f);
        std::string scale = Text(*r, "scaleBy");
        if (!scale.empty()) {
          state.rootMotion.scaleParameter = parameterIndex(scale);
          // The sign test must come first, as it keeps -1 from being used as an index. A rejected
          // scale leaves the velocity in force, unscaled.
          if (state.rootMotion.scaleParameter < 0 ||
              c->parameters[state.rootMotion.scaleParameter].type != AnimatorControllerParameterType::Float) {
            Log::Warning(fmt::format("Animator controller '{}': state '{}' scales its root motion by an unknown float '{}'",
                                     where, state.name, scale));
            state.rootMotion.scaleParameter = -1;
          }
        }
      }
      if (auto b = s.find("behaviours"); b != s.end() && b->is_array())
        for (const Json& beh : *b) {
          std::string type = beh.is_object() ? Text(beh, "type") : std::string();
          if (type.empty()) continue;
          // Keeps the whole JSON object, "type" included, as the settings.
          state.behaviours.push_back({type, beh});
        }
      // State names must be unique because transitions find states by name. The check comes last,
      // so a duplicate's own bad fields have been logged by now.
      if (std::any_of(c->states.begin(), c->states.end(), [&](const AnimatorStateData& o) { return o.name == state.name; })) {
        Log::Warning(fmt::format("Animator controller '{}': state '{}' appears twice, keeping the first", where, state.name));
        continue;
      }
      c->states.push_back(std::move(state));
    }
  }
  // Past this point states[0] exists, which the default state below relies on.
  if (c->states.empty()) {
    Log::Error(fmt::format("Animator controller '{}' has no states", where));
    return nullptr;
  }
  // Makes the states findable by name for the default state and the transitions.
  c->Index();
  std::string defaultName = Text(json, "defaultState");
  // An unknown name gives -1, which max turns into 0, the first state.
  c->defaultState = defaultName.empty() ? 0 : std::max(0, c->FindState(defaultName));
  if (!defaultName.empty() && c->FindState(defaultName) < 0)
    Log::Warning(fmt::format("Animator controller '{}': default state '{}' is unknown, using '{}'", where, defaultName,
                             c->states[0].name));

  if (auto it = json.find("transitions"); it != json.end() && it->is_array()) {
    for (const Json& t : *it) {
      if (!t.is_object()) continue;
      AnimatorStateTransition tr;
      std::string from = Text(t, "from"), to = Text(t, "to");
      // "Any" is reserved as a source, even if a state bears that name. kAnyState equals the -1 of
      // a failed look-up, so the check below has to test the text as well.
      tr.from = from == "Any" ? AnimatorStateTransition::kAnyState : c->FindState(from);
      tr.to = c->FindState(to);
      if ((from != "Any" && tr.from < 0) || tr.to < 0) {
        Log::Warning(fmt::format("Animator controller '{}': skipped the transition '{}' -> '{}' (unknown state)", where,
                                 from, to));
        continue;
      }
      // The key's presence alone sets this; a malformed value still counts, with an exit time of
      // 1.
      tr.hasExitTime = t.contains("exitTime");
      tr.exitTime = Number(t, "exitTime", 1.0f, where);
      tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", true);
      bool ok = true;
      if (auto conds = t.find("conditions"); conds != t.end() && conds->is_array())
        for (const Json& k : *conds) {
          AnimatorCondition cond;
          cond.parameter = k.is_object() ? parameterIndex(Text(k, "parameter")) : -1;
          std::string mode = k.is_object() ? Text(k, "mode") : std::string();
          if (mode.empty()) mode = "If";
          // One bad condition rejects the whole transition, since dropping just that condition
          // would let the transition fire more easily than the data asks.
          if (cond.parameter < 0 || !ReadMode(mode, cond.mode)) {
            ok = false;
            break;
          }
          cond.threshold = Number(k, "threshold", 0.0f, where);
          tr.conditions.push_back(cond);
        }
      if (!ok) {
        Log::Warning(fmt::format("Animator controller '{}': skipped the transition '{}' -> '{}' (bad condition)", where,
                                 from, to));
        continue;
      }
      // With neither a condition nor an exit time, nothing would hold the transition back.
      if (tr.conditions.empty() && !tr.hasExitTime) {
        Log::Warning(fmt::format("Animator controller '{}': skipped the transition '{}' -> '{}' (no condition, no exit time)",
                                 where, from, to));
        continue;
      }
      c->transitions.push_back(std::move(tr));
    }
  }
  // Fills the transition lists, which were still empty after the previous call.
  c->Index();
  return c;
}

}  // namespace engine
