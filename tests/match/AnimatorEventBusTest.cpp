/*
 * Drives animator state callbacks by hand and checks which listeners hear them. A sender turns
 * enter, update and exit calls into named events, and these reach the receivers that are listed
 * under the name and stand above the animator's object. Receiver callbacks append a tag to the
 * shared `heard` list, from which the tests read whether, how often and in what order delivery
 * took place. A receiver has to be filled while disabled and enabled afterwards, because enabling
 * is what lists it under its names. AnimationEvent works without receivers: it calls registered
 * methods on the animator's own object.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "match/AnimatorEventBus.h"
#include "tests/support/TestRun.h"

namespace {

using engine::AnimatorStateInfo;
using engine::GameObject;
using Sender = SimpleAnimatorEventSender;
using Receiver = SimpleAnimatorEventReceiver;

class AnimatorEventBusTest : public testing_support::RunTest {
 protected:
  // grandparent > parent > (figure with the animator > child), sibling under parent
  GameObject* grandparent = nullptr;
  GameObject* parent = nullptr;
  GameObject* figure = nullptr;
  GameObject* child = nullptr;
  GameObject* sibling = nullptr;
  engine::Animator* animator = nullptr;
  // Tags of the callbacks that ran, in call order. Tests that run several cases clear it before
  // each one, so a size there counts the deliveries of a single case.
  std::vector<std::string> heard;

  void SetUp() override {
    RunTest::SetUp();
    grandparent = GameObject::Create("Grandparent");
    parent = GameObject::Create("Parent");
    parent->transform()->SetParent(grandparent->transform());
    figure = GameObject::Create("Figure");
    figure->transform()->SetParent(parent->transform());
    child = GameObject::Create("Child");
    child->transform()->SetParent(figure->transform());
    sibling = GameObject::Create("Sibling");
    sibling->transform()->SetParent(parent->transform());
    // The animator sits in the middle of the tree, so a receiver can be tried above it, beside it,
    // below it and on the same object.
    animator = figure->AddComponent<engine::Animator>();
  }

  // Puts a receiver with a single callback on the object. The caller keeps the pointer to destroy
  // it, since a receiver left listed would also hear the events of later cases.
  Receiver* Listen(GameObject* on, const std::string& name, const std::string& tag) {
    auto* r = on->AddComponent<Receiver>();
    // Off while the entry is added: the names are read on enabling, so an entry pushed into an
    // enabled receiver would come too late to be listed.
    r->set_enabled(false);
    auto callbacks = std::make_shared<Receiver::GenericAnimationEvent>();
    // The tag is captured by value because the callback outlives this call and its parameters.
    callbacks->listeners.push_back([this, tag](const AnimatorStateInfo&, const AnimatorEventPayload&) { heard.push_back(tag); });
    r->events.push_back({name, callbacks});
    r->set_enabled(true);
    return r;
  }

  static Sender::MessageData Entry(Sender::TriggerType type, const std::string& name, float at = 0) {
    Sender::MessageData m;
    m.triggerType = type;
    m.eventName = name;
    m.triggerTime = at;
    return m;
  }
};

TEST_F(AnimatorEventBusTest, AnEventReachesOnlyReceiversAboveTheAnimatorUnderItsName) {
  struct Case {
    GameObject* where;
    const char* listensFor;
    bool delivered;
  };
  // Only the parent and the grandparent hear the event; the animator's own object does not count
  // as above it. Names are compared with case, so "swing" misses "Swing".
  const Case cases[] = {
      {figure, "Swing", false},     {child, "Swing", false},
      {sibling, "Swing", false},    {parent, "Swing", true},
      {grandparent, "Swing", true}, {parent, "swing", false},
      {parent, "Other", false},
  };
  for (const Case& c : cases) {
    heard.clear();
    Receiver* r = Listen(c.where, c.listensFor, "x");
    // A new sender for each case, so no `called` mark is carried over from the one before.
    Sender sender;
    sender.eventsData = {Entry(Sender::TriggerType::OnStateEnter, "Swing")};
    sender.OnStateEnter(*animator, {}, 0);
    EXPECT_EQ(heard.size(), c.delivered ? 1u : 0u) << c.where->name() << " " << c.listensFor;
    engine::DestroyImmediate(r);
  }
  // Destroying a receiver must also take its name out of the list, not leave an empty entry
  // behind.
  EXPECT_TRUE(Receiver::allReceivers().empty());
}

TEST_F(AnimatorEventBusTest, AnUpdateEntryFiresOncePerEntryFromItsPointOfTheLoop) {
  struct Case {
    float triggerTime;
    std::vector<float> seen;  // normalised times of the frames; -1: the state is entered again
    int fired;
  };
  // With a trigger time of 0.9, the frames 0.5, 1.1 and 1.95 stand at 0.5, 0.1 and 0.95 of their
  // loops, so only the last one fires. In the final row 0.6 fires, the new entry arms it again,
  // 0.1 is too early and 0.7 fires a second time.
  const Case cases[] = {
      {0.5f, {0.2f, 0.4f}, 0},
      {0.5f, {0.2f, 0.5f, 0.8f}, 1},
      {0.f, {0.f}, 1},
      {0.5f, {0.6f, 1.2f, 1.6f, 2.7f}, 1},     // a looping state: once for the entry
      {0.9f, {0.5f, 1.1f, 1.95f}, 1},           // the fraction of the current loop counts
      {0.5f, {0.6f, -1, 0.1f, 0.7f}, 2},        // entered again: armed again
  };
  for (const Case& c : cases) {
    heard.clear();
    Receiver* r = Listen(parent, "Land", "land");
    Sender sender;
    sender.eventsData = {Entry(Sender::TriggerType::OnStateUpdate, "Land", c.triggerTime)};
    sender.OnStateEnter(*animator, {}, 0);
    for (float t : c.seen) {
      if (t < 0) {
        sender.OnStateEnter(*animator, {}, 0);
        continue;
      }
      AnimatorStateInfo info;
      info.normalizedTime = t;
      sender.OnStateUpdate(*animator, info, 0);
    }
    EXPECT_EQ(static_cast<int>(heard.size()), c.fired) << c.triggerTime;
    engine::DestroyImmediate(r);
  }
}

// Three entries share one name on one receiver. It is listed once, yet each entry that has
// callbacks is run, in the order added.
TEST_F(AnimatorEventBusTest, EnterReArmsExitAlwaysFiresAndAReceiverIsListedOncePerName) {
  auto* r = parent->AddComponent<Receiver>();
  r->set_enabled(false);
  for (const char* tag : {"first", "second"}) {
    auto cb = std::make_shared<Receiver::GenericAnimationEvent>();
    cb->listeners.push_back([this, tag](const AnimatorStateInfo&, const AnimatorEventPayload&) { heard.push_back(tag); });
    r->events.push_back({"Go", cb});
  }
  r->events.push_back({"Go", nullptr});  // listed, calls nothing
  r->set_enabled(true);
  // A double listing would double every delivery. Listed once, two callbacks and two exits give
  // the four tags expected below.
  ASSERT_EQ(Receiver::allReceivers()["Go"].size(), 1u);

  Sender sender;
  sender.eventsData = {Entry(Sender::TriggerType::OnStateExit, "Go")};
  sender.OnStateExit(*animator, {}, 0);
  sender.OnStateExit(*animator, {}, 0);  // exit entries do not look at `called`
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "second"}));

  r->set_enabled(false);
  EXPECT_EQ(Receiver::allReceivers().count("Go"), 0u);
  heard.clear();
  sender.OnStateExit(*animator, {}, 0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(AnimatorEventBusTest, ACallbackThatDestroysTheNextReceiverStopsOnlyThatDelivery) {
  Receiver* second = nullptr;
  auto* first = grandparent->AddComponent<Receiver>();
  first->set_enabled(false);
  auto cb = std::make_shared<Receiver::GenericAnimationEvent>();
  // Captured by reference because `second` is still null here; it is set only after this callback
  // has been stored.
  cb->listeners.push_back([&](const AnimatorStateInfo&, const AnimatorEventPayload&) {
    heard.push_back("first");
    engine::DestroyImmediate(second);
  });
  first->events.push_back({"Hit", cb});
  first->set_enabled(true);
  // Enabled after `first`, so it is next in line when the event goes out. By then the first
  // callback has destroyed it, and the sender must pass over it without calling into a dead
  // object.
  second = Listen(parent, "Hit", "second");
  Sender sender;
  sender.eventsData = {Entry(Sender::TriggerType::OnStateEnter, "Hit")};
  sender.OnStateEnter(*animator, {}, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(AnimatorEventBusTest, AnimationEventCallsTheMethodsOfTheAnimatorsObjectByName) {
  std::vector<std::string> calls;
  // The methods are on the figure itself, where a receiver would hear nothing: this route looks at
  // the animator's object and not above it.
  auto* target = figure->AddComponent<engine::Behaviour>();
  target->RegisterMethod("StartTrail", [&] { calls.push_back("StartTrail"); });
  target->RegisterMethod("StopTrail", [&] { calls.push_back("StopTrail"); });
  AnimationEvent events;
  events.events = {{"StartTrail", AnimationEvent::EventType::OnStateEnter}, {"StopTrail", AnimationEvent::EventType::OnStateExit}};
  events.OnStateEnter(*animator, {}, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"StartTrail"}));
  events.OnStateExit(*animator, {}, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"StartTrail", "StopTrail"}));
}

}  // namespace
