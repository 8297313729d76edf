#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"

// Animator states send named events to components above the animator, without code references
// between them: a sender on a state fires on entry, at a point of its playback or on exit; a
// receiver on an ancestor of the animator's object runs the callbacks it lists for the name.

template <class T>
class GenericEventReceiver : public engine::Behaviour {
 public:
  // A callback list with two arguments: the state's info and the payload.
  struct GenericAnimationEvent {
    std::vector<std::function<void(const engine::AnimatorStateInfo&, const T&)>> listeners;
    void Invoke(const engine::AnimatorStateInfo& info, const T& data) const {
      const auto copy = listeners;
      for (const auto& fn : copy) fn(info, data);
    }
  };
  struct EventData {
    std::string eventName;
    // None: the entry is listed but calls nothing.
    std::shared_ptr<GenericAnimationEvent> onEventCalled;
  };
  std::vector<EventData> events;

  // Event name to receivers, in registration order; one map per payload type, for the run.
  static std::map<std::string, std::vector<engine::Ref<GenericEventReceiver>>>& allReceivers() {
    static std::map<std::string, std::vector<engine::Ref<GenericEventReceiver>>> map;
    static const bool reset = engine::Run::OnReset([] { map.clear(); });
    (void)reset;
    return map;
  }

  void OnEnable() override {
    for (const EventData& e : events) {
      auto& list = allReceivers()[e.eventName];
      if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    }
  }
  void OnDisable() override {
    auto& map = allReceivers();
    for (const EventData& e : events) {
      auto it = map.find(e.eventName);
      if (it == map.end()) continue;
      auto& list = it->second;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [this](const engine::Ref<GenericEventReceiver>& r) { return r.get() == this || !r; }),
                 list.end());
      if (list.empty()) map.erase(it);
    }
  }

  // Delivers one event to the receivers of its name that sit on a proper ancestor of the
  // animator's object, in registration order.
  static void TriggerEvent(const std::string& eventName, engine::Animator& animator,
                           const engine::AnimatorStateInfo& stateInfo, const T& data) {
    auto& map = allReceivers();
    auto it = map.find(eventName);
    if (it == map.end()) return;
    // Callbacks may enable or disable receivers: deliver over a copy.
    std::vector<engine::Ref<GenericEventReceiver>> targets;
    for (const auto& r : it->second)
      if (r && IsProperAncestor(r->gameObject(), animator.gameObject())) targets.push_back(r);
    for (const auto& r : targets) {
      GenericEventReceiver* receiver = r.get();
      if (!receiver) continue;  // destroyed by an earlier callback
      const auto entries = receiver->events;
      for (const EventData& e : entries)
        if (e.eventName == eventName && e.onEventCalled) e.onEventCalled->Invoke(stateInfo, data);
    }
  }

 private:
  static bool IsProperAncestor(const engine::GameObject* candidate, const engine::GameObject* of) {
    for (const engine::Transform* t = of->transform()->parent(); t; t = t->parent())
      if (t->gameObject() == candidate) return true;
    return false;
  }
};

template <class T>
class GenericEventSender : public engine::StateMachineBehaviour {
 public:
  enum class TriggerType { OnStateEnter = 0, OnStateExit = 1, OnStateUpdate = 2 };
  struct MessageData {
    TriggerType triggerType = TriggerType::OnStateEnter;
    std::string eventName;
    // For update entries: the fraction of one loop of the state from which the entry fires.
    float triggerTime = 0;
    bool called = false;
    T data{};
  };
  std::vector<MessageData> eventsData;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int) override {
    for (MessageData& m : eventsData) {
      m.called = false;
      if (m.triggerType == TriggerType::OnStateEnter) Fire(m, animator, info);
    }
  }
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int) override {
    // Once per entry into the state, also in a looping one.
    const float t = info.normalizedTime - std::floor(info.normalizedTime);
    for (MessageData& m : eventsData)
      if (m.triggerType == TriggerType::OnStateUpdate && !m.called && m.triggerTime <= t) Fire(m, animator, info);
  }
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int) override {
    for (MessageData& m : eventsData)
      if (m.triggerType == TriggerType::OnStateExit) Fire(m, animator, info);
  }

 private:
  void Fire(MessageData& m, engine::Animator& animator, const engine::AnimatorStateInfo& info) {
    m.called = true;
    GenericEventReceiver<T>::TriggerEvent(m.eventName, animator, info, m.data);
  }
};

// The forms attached to states and objects: the payload is a reference to any engine object.
using AnimatorEventPayload = engine::Ref<engine::Object>;
class SimpleAnimatorEventSender final : public GenericEventSender<AnimatorEventPayload> {};
class SimpleAnimatorEventReceiver final : public GenericEventReceiver<AnimatorEventPayload> {};

// Sends messages by name to the animator's own object when its state is entered or left.
class AnimationEvent final : public engine::StateMachineBehaviour {
 public:
  enum class EventType { OnStateEnter = 0, OnStateExit = 1 };
  struct EventData {
    std::string eventName;
    EventType eventType = EventType::OnStateEnter;
  };
  std::vector<EventData> events;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;

  // Makes "SimpleAnimatorEventSender" and "AnimationEvent" known to animator controllers.
  static void RegisterBehaviours();
};
