#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// One named parameter of a controller with the value it starts from after every bind.
struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// A test of one parameter; every condition of a transition must hold for it to fire.
struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

// A move from one state (or from any state) to another.
struct AnimatorStateTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state from which the move may happen
  bool canTransitionToSelf = true;
};

// A named method called on the animator's object when a state's clip reaches a time.
struct AnimationEventData {
  float time = 0.0f;  // seconds into the clip
  std::string function;
};

// Root motion of a state: a velocity in the object's local axes, optionally scaled by a float.
struct RootMotionData {
  Vector3 velocity{0.0f};
  int scaleParameter = -1;  // float parameter index that multiplies the velocity, -1 for none
};

// A state-machine behaviour attached to a state, built by type name when an animator binds.
struct StateBehaviourData {
  std::string type;
  Json settings;
};

// One state of the graph: a clip of a length that holds or loops, and what hangs on it.
struct AnimatorStateData {
  std::string name;
  int nameHash = 0;
  float length = 1.0f;  // seconds of one loop of the clip
  bool loop = false;
  float speed = 1.0f;
  std::vector<int> blendParameters;  // parameters that pose the figure within the state
  std::vector<AnimationEventData> events;
  RootMotionData rootMotion;
  std::vector<StateBehaviourData> behaviours;
};

// An animator controller asset: parameters, states and transitions of one layer, read from JSON.
class AnimatorController {
 public:
  AnimatorController() = default;

  // Reads a controller; broken entries are logged and skipped, a controller with no state is null.
  static std::shared_ptr<AnimatorController> FromJson(const Json& json);

  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorStateTransition> transitions;
  int defaultState = 0;

  // Index by name hash, -1 when absent.
  int FindParameter(int nameHash) const;
  int FindState(int nameHash) const;
  int FindState(const std::string& name) const;
  // Builds the hash look-ups and the lists of transitions by source state; FromJson calls it,
  // code that fills the fields by hand must too (after the transitions).
  void Index();
  // Indices of the transitions from any state, or from the given state, in data order; null for a
  // state the lists do not know (then every transition must be looked at).
  const std::vector<int>* TransitionsFromAnyState() const { return &fromAny_; }
  const std::vector<int>* TransitionsFrom(int state) const {
    return state >= 0 && static_cast<size_t>(state) < fromState_.size() ? &fromState_[static_cast<size_t>(state)] : nullptr;
  }
  // True while the transition lists were built from the transitions as they stand now.
  bool TransitionListsCurrent() const { return indexedTransitions_ == transitions.size(); }
  // Moves on every Index() of any controller (0 before the first): a look-up kept with the stamp
  // it was made under still stands while the stamp does.
  std::uint64_t indexStamp() const { return indexStamp_; }

 private:
  std::uint64_t indexStamp_ = 0;
  std::unordered_map<int, int> parameterByHash_;
  std::unordered_map<int, int> stateByHash_;
  std::vector<int> fromAny_;
  std::vector<std::vector<int>> fromState_;
  size_t indexedTransitions_ = ~size_t{0};
};

}  // namespace engine
