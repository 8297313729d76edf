/*
 * Sends named messages to the animator's game object when a state is entered or left, and
 * registers the factories that build two kinds of state behaviour from a controller's JSON
 * settings. Malformed settings do not stop a factory: a missing list gives a behaviour without
 * events, and unusable entries are skipped or filled with defaults.
 */
#include "match/AnimatorEventBus.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
// A missing key arrives as null JSON and falls back to value 0 with a warning. With a count of 3,
// the number 2 is accepted and 3 falls back.
template <class Enum>
Enum EnumFrom(const engine::Json& v, int count, const char* what) {
  if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < count) return static_cast<Enum>(v.get<int>());
  engine::Log::Warning(fmt::format("An animator event has no valid {}; it fires on entry.", what));
  return static_cast<Enum>(0);
}
}  // namespace

void AnimationEvent::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // Matching events are sent in list order; those marked for exit wait for OnStateExit.
  for (const EventData& e : events)
    if (e.eventType == EventType::OnStateEnter) animator.gameObject()->SendMessage(e.eventName);
}

void AnimationEvent::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  for (const EventData& e : events)
    if (e.eventType == EventType::OnStateExit) animator.gameObject()->SendMessage(e.eventName);
}

void AnimationEvent::RegisterBehaviours() {
  // Controllers list entries as {"triggerType", "eventName", "triggerTime"}; an object payload
  // has no form in data, so it is empty.
  engine::StateMachineBehaviour::Register("SimpleAnimatorEventSender", [](const engine::Json& settings) {
    auto sender = std::make_unique<SimpleAnimatorEventSender>();
    // The key is tested first because indexing a const JSON object with a missing key is
    // undefined.
    if (settings.contains("eventsData") && settings["eventsData"].is_array())
      for (const auto& e : settings["eventsData"]) {
        // Calling value() on anything but an object throws, so such entries are passed over before
        // it is reached.
        if (!e.is_object()) continue;
        SimpleAnimatorEventSender::MessageData m;
        m.triggerType = EnumFrom<SimpleAnimatorEventSender::TriggerType>(e.value("triggerType", engine::Json()), 3, "trigger type");
        // A missing name or time does not drop the entry; the member keeps its default.
        if (e.contains("eventName") && e["eventName"].is_string()) m.eventName = e["eventName"].get<std::string>();
        if (e.contains("triggerTime") && e["triggerTime"].is_number()) m.triggerTime = e["triggerTime"].get<float>();
        sender->eventsData.push_back(std::move(m));
      }
    return sender;
  });
  engine::StateMachineBehaviour::Register("AnimationEvent", [](const engine::Json& settings) {
    auto behaviour = std::make_unique<AnimationEvent>();
    if (settings.contains("events") && settings["events"].is_array())
      for (const auto& e : settings["events"]) {
        // Stricter than the list above: an entry without a text name is dropped without a warning,
        // as there would be no message to send.
        if (!e.is_object() || !e.contains("eventName") || !e["eventName"].is_string()) continue;
        behaviour->events.push_back(
            {e["eventName"].get<std::string>(), EnumFrom<EventType>(e.value("eventType", engine::Json()), 2, "event type")});
      }
    return behaviour;
  });
}
