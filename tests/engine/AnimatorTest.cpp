/*
 * Runs animators through whole frames and checks the state they reach, the clip events and
 * callbacks they send, the root motion they produce and the warnings they log. The main fixture
 * builds one figure from a small JSON controller; a test sets parameters, advances with Step or
 * RunSeconds, and then looks at the result, because transitions are taken during a step and not
 * when a parameter is set. A step lasts 1/64 s, which is exact in binary, so expected times can be
 * counted in steps. Further tests feed in controllers of their own, good and bad, and the last one
 * plays the serve of the controllers loaded from resources.
 */
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/RootMotionHandler.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

// A small controller: Idle -> Swing on a trigger, Swing holds; Walk loops with an event and root motion.
const char* kTestController = R"({
  "name": "Test",
  "parameters": [
    {"name": "Go", "type": "Trigger"}, {"name": "Other", "type": "Trigger"},
    {"name": "walking", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 0.5},
    {"name": "count", "type": "Int", "default": 3}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Swing", "length": 0.5, "events": [{"time": 0.0, "function": "Begin"}, {"time": 0.25, "function": "Strike"}],
     "behaviours": [{"type": "Recorder"}]},
    {"name": "Walk", "length": 0.25, "loop": true, "events": [{"time": 0.1, "function": "Step"}],
     "rootMotion": {"velocity": [2.0, 0, 0], "scaleBy": "Speed"}}],
  "transitions": [
    {"from": "Idle", "to": "Swing", "conditions": [{"parameter": "Go"}]},
    {"from": "Swing", "to": "Idle", "exitTime": 1.0, "conditions": [{"parameter": "walking", "mode": "IfNot"}]},
    {"from": "Any", "to": "Walk", "conditions": [{"parameter": "walking"}], "canTransitionToSelf": false},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walking", "mode": "IfNot"}]}]
})";

// Counts the messages the clips send.
struct Listener : Behaviour {
  // Looking up a name that never arrived adds it with 0, so tests can compare a missing event with
  // 0 directly.
  std::map<std::string, int> calls;
  // The same messages in the order of arrival, which the counts alone would not show.
  std::vector<std::string> order;
  // Registers one handler for each event name used in these tests; an event without a registered
  // handler counts as having no receiver.
  void Awake() override {
    for (const char* m : {"Begin", "Strike", "Step", "ServiceAnimEnter", "ServiceShotForBoth", "ServiceAnimExit"})
      RegisterMethod(m, [this, name = std::string(m)] {
        // Each handler owns a copy of its name, so it stays valid after the loop is over.
        ++calls[name];
        order.push_back(name);
      });
  }
};

// Takes the root motion and records each delta.
struct MoveTaker : Behaviour, RootMotionHandler {
  std::vector<Vector3> deltas;
  // The delta is read during the callback, while it still belongs to the current frame.
  void OnAnimatorMove() override { deltas.push_back(GetComponent<Animator>()->deltaPosition()); }
};

// Writes every callback it gets into a shared journal.
struct Recorder : StateMachineBehaviour {
  // Static because the instances come from a registered factory and no test holds a pointer to
  // them. It is shared by every recorder and outlives each test, so the fixture clears it.
  static inline std::vector<std::string> journal;
  void OnStateEnter(Animator&, const AnimatorStateInfo& i, int) override { journal.push_back("enter " + i.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& i, int) override { journal.push_back("update " + i.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& i, int) override { journal.push_back("exit " + i.name); }
};

// Every test begins with a figure standing in Idle, the default state, with its listener and
// animator on the same object.
class AnimatorTest : public RunTest {
 protected:
  GameObject* go = nullptr;
  Animator* animator = nullptr;
  Listener* listener = nullptr;
  std::shared_ptr<AnimatorController> controller;

  // The base set-up runs first and provides the log and the stepping; the figure is built on top
  // of it.
  void SetUp() override {
    RunTest::SetUp();
    Recorder::journal.clear();
    // Registered before the controller is parsed and assigned, so the name "Recorder" in Swing's
    // data is known whenever it is looked up.
    StateMachineBehaviour::Register("Recorder", [](const Json&) { return std::make_unique<Recorder>(); });
    SceneManager::CreateScene("Test");
    controller = AnimatorController::FromJson(Json::parse(kTestController));
    ASSERT_TRUE(controller);
    go = GameObject::Create("figure");
    listener = go->AddComponent<Listener>();
    animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
  }
  // Gives an empty string while the animator has no controller.
  std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTest, ParametersByNameAndIdWithDefaults) {
  // The second string is put together at run time, so equal ids prove that the characters are
  // hashed and not the address.
  EXPECT_EQ(Animator::StringToHash("Speed"), Animator::StringToHash(std::string("Sp") + "eed"));
  // Names that differ only in case are different parameters.
  EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
  // Name and id are used in turn for reading and writing, to show that both reach the same value.
  EXPECT_EQ(animator->GetInteger(Animator::StringToHash("count")), 3);
  animator->SetFloat(Animator::StringToHash("Speed"), 2.5f);
  animator->SetBool("walking", true);
  animator->SetInteger("count", 7);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_TRUE(animator->GetBool(Animator::StringToHash("walking")));
  EXPECT_EQ(animator->GetInteger("count"), 7);
  EXPECT_EQ(log->Count(LogType::Warning), 0);
}

// Wrong use is repeated three times as a game would do every frame: one message for each mistake
// is enough, and neither the parameters nor the state may change.
TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsOnceAndDoesNothing) {
  for (int i = 0; i < 3; ++i) {
    animator->SetFloat("Missing", 1.0f);
    // The same unknown parameter again, now by id and through another call. It must not add a
    // second copy of the message counted below.
    animator->SetTrigger(Animator::StringToHash("Missing"));
    animator->SetFloat("walking", 1.0f);  // a bool
  }
  EXPECT_EQ(log->Count("Animator on 'figure': parameter 'Missing' does not exist"), 1);
  EXPECT_EQ(log->Count("Animator on 'figure': parameter 'walking' is a bool, not a float"), 1);
  EXPECT_FALSE(animator->GetBool("walking"));
  // Reading an unknown float gives 0 and does not fail.
  EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.0f);
  Step(2);
  EXPECT_EQ(State(), "Idle");
}

// Reads and writes by id, asked again and again as a figure does each frame, keep to the same
// rules as the first: a float holds what was written, a non-finite value or one of another kind
// warns and changes nothing, and a controller whose parameter is of another kind is found out.
TEST_F(AnimatorTest, ParametersAskedAgainByIdKeepEveryRule) {
  const int speed = Animator::StringToHash("Speed"), walking = Animator::StringToHash("walking");
  for (int i = 0; i < 3; ++i) {
    animator->SetFloat(speed, 1.5f + static_cast<float>(i));
    EXPECT_FLOAT_EQ(animator->GetFloat(speed, "Speed"), 1.5f + static_cast<float>(i));
    // The write is refused and the value from two lines up must still be there: 1.5, then 2.5,
    // then 3.5.
    animator->SetFloat(speed, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(animator->GetFloat(speed, "Speed"), 1.5f + static_cast<float>(i));
  }
  for (int i = 0; i < 3; ++i) {
    animator->SetFloat(walking, 1.0f);
    // Reading a bool as a float gives 0, whatever was written to it.
    EXPECT_FLOAT_EQ(animator->GetFloat(walking, "walking"), 0.0f);
  }
  EXPECT_FALSE(animator->GetBool(walking));
  // The text names the value kept at the first refusal. In the later rounds 2.5 and 3.5 were kept,
  // and no further message with 1.5 may appear.
  EXPECT_EQ(log->Count("Animator on 'figure': parameter 'Speed' was given a non-finite value, kept 1.5"), 1);
  EXPECT_EQ(log->Count("Animator on 'figure': parameter 'walking' is a bool, not a float"), 1);

  // The same name as a bool in another controller: the id's kept look-up no longer stands.
  auto other = AnimatorController::FromJson(Json::parse(
      R"({"parameters": [{"name": "Speed", "type": "Bool"}], "defaultState": "Idle",
          "states": [{"name": "Idle", "length": 1.0, "loop": true}]})"));
  ASSERT_TRUE(other);
  // The id is the hash of the name and stays the same, but the parameter behind it is now a bool.
  // A look-up remembered from the old controller would write a float into it.
  animator->set_runtimeAnimatorController(other);
  for (int i = 0; i < 3; ++i) {
    animator->SetFloat(speed, 9.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat(speed, "Speed"), 0.0f);
  }
  EXPECT_FALSE(animator->GetBool(speed));
  EXPECT_EQ(log->Count("Animator on 'figure': parameter 'Speed' is a bool, not a float"), 1);
  animator->set_runtimeAnimatorController(controller);
  // Back to the default of 0.5 and not the 3.5 written earlier, since assigning a controller
  // starts its parameters afresh.
  EXPECT_FLOAT_EQ(animator->GetFloat(speed, "Speed"), 0.5f);
  animator->SetFloat(speed, 2.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat(speed, "Speed"), 2.0f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  animator->SetTrigger("Go");
  Step();
  EXPECT_EQ(State(), "Swing");
  // Swing lasts 0.5 s and may leave once its normalised time reaches 1.0 while "walking" is false,
  // so 0.6 s is enough to be back in Idle.
  RunSeconds(0.6);  // Swing ends and returns to Idle
  EXPECT_EQ(State(), "Idle");
  Step(3);  // the trigger was used up: no second swing
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(listener->calls["Strike"], 1);

  animator->SetTrigger("Go");
  // Taken back before any step has run, so no transition gets to see it.
  animator->ResetTrigger("Go");
  Step(3);
  EXPECT_EQ(State(), "Idle");

  // A trigger that no transition of the current state tests stays set until one does.
  animator->SetTrigger("Go");
  // Both "Go" and "walking" now hold in Idle. The transition from any state to Walk is taken and
  // does not test "Go", which therefore stays set.
  animator->SetBool("walking", true);
  Step();
  EXPECT_EQ(State(), "Walk");  // from any state first
  animator->SetBool("walking", false);
  // Walk's own way out tests only "walking", so "Go" is still waiting when Idle is reached.
  Step();
  EXPECT_EQ(State(), "Idle");
  // A step takes a single transition here: the one before ended in Idle, and only this one goes on
  // to Swing.
  Step();
  EXPECT_EQ(State(), "Swing");
}

TEST_F(AnimatorTest, ClipEventsFireOncePerEntryAtTheirTime) {
  animator->SetTrigger("Go");
  Step();  // entered Swing; the event at 0 fires in the entering evaluation
  EXPECT_EQ(listener->calls["Begin"], 1);
  EXPECT_EQ(listener->calls["Strike"], 0);
  Step(15);  // 16/64 = 0.25 s of state time: the strike is due at the next evaluation
  EXPECT_EQ(listener->calls["Strike"], 0);
  // This step covers 16/64 s up to 17/64 s. An event fires in the step that starts at its time and
  // not in the one that ends there, which is also why the event at 0 fires on entry.
  Step();
  EXPECT_EQ(listener->calls["Strike"], 1);
  // Long enough for Swing to end and hand back to Idle; neither event may fire again on the way.
  RunSeconds(1.0);
  EXPECT_EQ(listener->calls["Begin"], 1);
  EXPECT_EQ(listener->calls["Strike"], 1);
  animator->SetTrigger("Go");
  // A new entry starts the clip afresh, so each event is due once more.
  RunSeconds(1.0);
  EXPECT_EQ(listener->calls["Begin"], 2);
  EXPECT_EQ(listener->calls["Strike"], 2);
  EXPECT_EQ((std::vector<std::string>{"Begin", "Strike", "Begin", "Strike"}), listener->order);
}

TEST_F(AnimatorTest, LoopingClipEventsFireEveryLoopAndMissingReceiverWarnsOnce) {
  animator->SetBool("walking", true);
  // 64 steps of 1/64 s. The step event at 0.1 s comes round at 0.1, 0.35, 0.6 and 0.85 s.
  RunSeconds(1.0);  // four loops of 0.25 s
  EXPECT_EQ(listener->calls["Step"], 4);
  // Normalised time keeps counting the loops and does not fall back to 0: 1.0 s over a length of
  // 0.25 s is 4.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 4.0f, 1e-4f);

  go->GetComponent<Listener>()->set_enabled(false);  // disabled components still receive messages
  // This object has an animator but no listener. Its four loops send four events that nobody
  // takes, and still only one warning may appear.
  GameObject* bare = GameObject::Create("bare");
  auto* a = bare->AddComponent<Animator>();
  a->set_runtimeAnimatorController(controller);
  a->SetBool("walking", true);
  RunSeconds(1.0);
  EXPECT_EQ(log->Count("Animation event 'Step' of state 'Walk' on 'bare' has no receiver"), 1);
}

TEST_F(AnimatorTest, NormalisedTimeHoldsPastOneInAClipThatDoesNotLoop) {
  animator->SetTrigger("Go");
  animator->SetBool("walking", false);
  Step();
  // One step of 1/64 s in a clip of 0.5 s gives 0.03125.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, (1.0 / 64) / 0.5, 1e-5);
  animator->set_speed(0.5f);
  Step(32);
  // At half speed 32 steps add only 16/64 s. With the first step that makes 17/64 s, or 0.53125 of
  // the clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, (1.0 + 16.0) / 64 / 0.5, 1e-5);
  // Play takes effect at once, without a step, and its last argument is the normalised time to
  // start from.
  animator->Play("Walk", 0, 0.5f);
  EXPECT_EQ(State(), "Walk");
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);
  // An unknown state is reported and leaves the current one playing.
  animator->Play("Nowhere");
  EXPECT_EQ(State(), "Walk");
  EXPECT_EQ(log->Count("Animator on 'figure': state 'Nowhere' on layer 0 could not be found"), 1);
  // A layer the controller does not have gives an empty state and no failure.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(3).name.empty());
}

TEST_F(AnimatorTest, RootMotionDeltaIsVelocityTimesDtAndGoesToHandlers) {
  go->transform()->set_rotation(math::Euler(Vector3(0, 90, 0)));  // local +x is world -z
  animator->set_applyRootMotion(true);
  animator->SetBool("walking", true);
  // The clip's velocity is scaled by this parameter. At 1 the motion is the full 2 units a second;
  // the default of 0.5 would halve it.
  animator->SetFloat("Speed", 1.0f);
  Step();
  // No handler: the animator moves the object itself.
  EXPECT_NEAR(go->transform()->position().z, -2.0 / 64, 1e-5);

  auto* taker = go->AddComponent<MoveTaker>();
  // With a handler on the object the position must not change from here on.
  Vector3 before = go->transform()->position();
  Step(4);
  ASSERT_EQ(taker->deltas.size(), 4u);
  EXPECT_NEAR(taker->deltas[0].z, -2.0 / 64, 1e-5);
  EXPECT_NEAR(taker->deltas[0].x, 0.0, 1e-5);
  EXPECT_NEAR(animator->velocity().z, -2.0, 1e-4);
  // The root position is where the motion would lead, the present position plus the last delta.
  // Nobody applies the deltas, so they do not add up.
  EXPECT_NEAR(math::Distance(animator->rootPosition(), before + taker->deltas.back()), 0.0, 1e-5);
  EXPECT_EQ(go->transform()->position(), before);  // a handler exists: the engine leaves it alone

  taker->set_enabled(false);  // a disabled handler is not called and still takes the motion
  Step(2);
  EXPECT_EQ(taker->deltas.size(), 4u);
  EXPECT_EQ(go->transform()->position(), before);

  // Other components coming and going (here and elsewhere) leave the handler taking the motion;
  // once it is gone, the animator moves the object again.
  taker->set_enabled(true);
  GameObject* passer = GameObject::Create("passer");
  passer->AddComponent<Listener>();
  // Changes the set of components on the figure itself, while the other object covers a change
  // elsewhere. Neither may make the animator forget its handler.
  go->AddComponent<Listener>();
  Step();
  engine::Destroy(passer);
  Step();
  // Four from before and one for each of the two steps since it was enabled again.
  EXPECT_EQ(taker->deltas.size(), 6u);
  EXPECT_EQ(go->transform()->position(), before);
  engine::Destroy(taker);
  // Two steps but only one step's motion, 2/64, is expected: destruction takes effect late in the
  // frame, so the handler still holds the motion in the first.
  Step(2);
  EXPECT_NEAR(go->transform()->position().z, before.z - 2.0 / 64, 1e-5);
  auto* second = go->AddComponent<MoveTaker>();
  const Vector3 settled = go->transform()->position();
  Step();
  // A handler added later must be noticed in the very next step, and it takes the motion over
  // again.
  EXPECT_EQ(second->deltas.size(), 1u);
  EXPECT_EQ(go->transform()->position(), settled);
}

TEST_F(AnimatorTest, StateBehavioursSeeEnterUpdateExit) {
  animator->SetTrigger("Go");
  // The first step enters Swing; the second makes sure that at least one update has followed.
  Step(2);
  // Carries Swing past its 0.5 s, so that the exit is written as well.
  RunSeconds(0.6);
  ASSERT_GE(Recorder::journal.size(), 4u);
  EXPECT_EQ(Recorder::journal.front(), "enter Swing");
  EXPECT_EQ(Recorder::journal[1], "update Swing");
  EXPECT_EQ(Recorder::journal.back(), "exit Swing");
  // Later updates must not enter the state again.
  EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "enter Swing"), 1);
  // The one recorder named in Swing's data can also be found through the animator by its type.
  EXPECT_EQ(animator->GetBehaviours<Recorder>().size(), 1u);
}

TEST_F(AnimatorTest, ControllerSwapRebindsToDefaults) {
  animator->SetFloat("Speed", 4.0f);
  animator->SetTrigger("Go");
  Step();
  ASSERT_EQ(State(), "Swing");
  auto kept = animator->runtimeAnimatorController();
  // Without a controller there is no state, and a write only warns.
  animator->set_runtimeAnimatorController(nullptr);
  EXPECT_TRUE(State().empty());
  animator->SetFloat("Speed", 1.0f);
  EXPECT_EQ(log->Count("Animator on 'figure' has no controller"), 1);
  animator->set_runtimeAnimatorController(kept);
  // Assigning the same controller again does not resume Swing: state, time and parameters all
  // start from the defaults.
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  Step(3);
  EXPECT_EQ(State(), "Idle");  // the pending trigger went with the rebind
}

TEST_F(AnimatorTest, AnimatorsRunAfterUpdateAndBeforeLateUpdate) {
  struct Driver : Behaviour {
    Animator* a = nullptr;
    std::string seenInLate;
    // Sets the trigger during Update, and LateUpdate of the same frame looks at the result. Only
    // an animator that runs between the two can show Swing after a single step.
    void Update() override { a->SetTrigger("Go"); }
    void LateUpdate() override { seenInLate = a->GetCurrentAnimatorStateInfo(0).name; }
  };
  auto* d = go->AddComponent<Driver>();
  d->a = animator;
  Step();
  EXPECT_EQ(d->seenInLate, "Swing");
  // Checks the registered order as well, since the single frame above shows only that it falls
  // somewhere between the two.
  EXPECT_EQ(Run::Get<AnimatorSystem>().Order(), AnimatorSystem::kOrder);
}

// Several transitions may hold at once: one from any state beats the current state's own, and
// within each group the first in the data wins, wherever the others stand in the list.
TEST_F(AnimatorTest, WhenSeveralTransitionsHoldTheFirstOfItsGroupInTheDataFires) {
  // No default state is named, so the first in the list, Idle, is where each case begins. The
  // transition out of A stands first in the data but must not count while Idle is the current
  // state.
  auto c = AnimatorController::FromJson(Json::parse(R"({
    "name": "Order",
    "parameters": [{"name": "x", "type": "Bool"}, {"name": "y", "type": "Bool"}, {"name": "z", "type": "Bool"}],
    "states": [{"name": "Idle", "loop": true}, {"name": "A", "loop": true}, {"name": "B", "loop": true},
               {"name": "C", "loop": true}],
    "transitions": [{"from": "A", "to": "Idle", "conditions": [{"parameter": "x", "mode": "IfNot"}]},
                    {"from": "Idle", "to": "A", "conditions": [{"parameter": "x"}]},
                    {"from": "Any", "to": "C", "conditions": [{"parameter": "z"}], "canTransitionToSelf": false},
                    {"from": "Idle", "to": "B", "conditions": [{"parameter": "y"}]},
                    {"from": "Idle", "to": "C", "conditions": [{"parameter": "x"}]},
                    {"from": "Any", "to": "B", "conditions": [{"parameter": "z"}], "canTransitionToSelf": false}]
  })"));
  ASSERT_TRUE(c);
  struct Case {
    bool x, y, z;
    const char* state;
  };
  // With x and y, A wins because its transition is listed before B's. With all three, C wins
  // because a transition from any state goes first, and the one to C is listed before the one to
  // B.
  const Case cases[] = {{true, false, false, "A"}, {false, true, false, "B"}, {true, true, false, "A"},
                        {true, true, true, "C"}, {false, false, false, "Idle"}};
  for (const Case& k : cases) {
    // Assigning the controller again puts the figure back into Idle. Otherwise the second row
    // would begin in A with x false and end in Idle instead of B.
    animator->set_runtimeAnimatorController(c);
    animator->SetBool("x", k.x);
    animator->SetBool("y", k.y);
    animator->SetBool("z", k.z);
    Step();
    EXPECT_EQ(State(), k.state) << k.x << k.y << k.z;
  }
}

TEST_F(AnimatorTest, BadControllerDataIsSkippedWithWarnings) {
  auto c = AnimatorController::FromJson(Json::parse(R"({
    "name": "Bad",
    "parameters": [{"name": "x", "type": "Colour"}, {"type": "Bool"}, {"name": "ok", "type": "Bool"}],
    "defaultState": "Ghost",
    "states": [{"name": "A", "length": -1}, {"name": "A"}, {"name": "B", "length": "long"}],
    "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}, {"from": "A", "to": "B"},
                    {"from": "A", "to": "B", "conditions": [{"parameter": "x"}]},
                    {"from": "A", "to": "B", "conditions": [{"parameter": "ok", "mode": "IfNot"}]}]
  })"));
  ASSERT_TRUE(c);
  // Only "ok" is left: one entry has an unknown type and another has no name.
  EXPECT_EQ(c->parameters.size(), 1u);
  // The second "A" is dropped as a duplicate, while a state with a bad length is kept.
  ASSERT_EQ(c->states.size(), 2u);
  // A negative length, and one that is not a number, both become 1 second.
  EXPECT_FLOAT_EQ(c->states[0].length, 1.0f);
  EXPECT_FLOAT_EQ(c->states[1].length, 1.0f);
  // Only the last one stands. The others lead to an unknown state, have neither a condition nor an
  // exit time, or test a parameter that was itself skipped.
  EXPECT_EQ(c->transitions.size(), 1u);
  // "Ghost" is not among the states, so the first one takes its place.
  EXPECT_EQ(c->defaultState, 0);
  EXPECT_GE(log->Count(LogType::Warning), 8);
  // Without any state there is nothing to play, so no controller is made; the same goes for data
  // that is not an object.
  EXPECT_FALSE(AnimatorController::FromJson(Json::parse(R"({"states": []})")));
  EXPECT_FALSE(AnimatorController::FromJson(Json::parse("[1, 2]")));
}

TEST_F(AnimatorTest, PositionConstraintAndBoneLookup) {
  GameObject* goal = GameObject::Create("goal");
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform()->set_position(Vector3(2, 0, 0));
  b->transform()->set_position(Vector3(0, 4, 0));
  auto* pc = goal->AddComponent<PositionConstraint>();
  // Slot 1 is filled before slot 0, so the list of sources has to grow to fit the index.
  pc->SetSource(1, {b->transform(), 3.0f});
  pc->SetSource(0, {a->transform(), 1.0f});
  pc->set_constraintActive(false);
  Step();
  // While the constraint is off the object stays at the origin, sources or not.
  EXPECT_EQ(goal->transform()->position(), Vector3(0));
  pc->set_constraintActive(true);
  Step();
  // The mean is weighted by 1 and 3: x is 2 * 1 / 4 = 0.5 and y is 4 * 3 / 4 = 3.
  EXPECT_NEAR(math::Distance(goal->transform()->position(), Vector3(0.5f, 3.0f, 0)), 0.0f, 1e-5f);
  engine::Destroy(b);
  Step();  // a destroyed source drops out of the average
  Step();
  // Only the first source counts now, and its weight is divided by itself alone, which puts the
  // goal exactly on it.
  EXPECT_NEAR(math::Distance(goal->transform()->position(), Vector3(2, 0, 0)), 0.0f, 1e-5f);

  GameObject* arm = GameObject::Create("Arm", go->transform());
  // The avatar names this bone by its path below the animator's object, "Arm/Hand".
  GameObject::Create("Hand", arm->transform());
  auto avatar = Avatar::FromJson(Json::parse(R"({"name": "A", "bones": {"RightHand": "Arm/Hand", "Tail": "x"}})"));
  ASSERT_TRUE(avatar);
  // Before an avatar is set no bone can be found, although the objects exist.
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
  animator->set_avatar(avatar);
  ASSERT_NE(animator->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand)->name(), "Hand");
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
  // "Tail" is no known body bone. It is skipped with a warning, and the rest of the avatar stays
  // usable.
  EXPECT_EQ(log->Count("Avatar 'A': skipped the bone entry 'Tail'"), 1);
}

// The shipped controllers: they load cleanly and play the serve the characters need.
class ShippedControllerTest : public RunTest {};

TEST_F(ShippedControllerTest, PlayerServeRunsThroughItsEventsInOrder) {
  auto player = Resources::Load<AnimatorController>("Animators/PlayerController");
  auto opponent = Resources::Load<AnimatorController>("Animators/OpponentController");
  ASSERT_TRUE(player);
  ASSERT_TRUE(opponent);
  // Both controllers must load without one skipped entry, as each would have left a warning.
  EXPECT_EQ(log->Count(LogType::Warning), 0);
  // These states are looked up by name; a negative index means that the name is not there.
  for (const char* s : {"Idle", "Locomotion", "ServeIdle", "Service", "RightHit", "LeftHit", "Dink", "Win", "Lose"})
    EXPECT_GE(player->FindState(s), 0) << s;
  for (const char* s : {"Idle", "Locomotion", "ServeIdle", "Service", "RightHit", "LeftHit"})
    EXPECT_GE(opponent->FindState(s), 0) << s;

  SceneManager::CreateScene("Test");
  GameObject* go = GameObject::Create("player");
  auto* listener = go->AddComponent<Listener>();
  auto* a = go->AddComponent<Animator>();
  a->set_runtimeAnimatorController(player);
  a->SetBool("goingToServe", true);
  Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("ServeIdle"));
  a->SetTrigger("Serve");
  double sinceServe = 0;
  // Counts the time until Service has played through once. The limit of 5 s keeps a missing
  // transition from looping for ever and lets the check below report it.
  while (!(a->GetCurrentAnimatorStateInfo(0).IsName("Service") && a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) &&
         sinceServe < 5) {
    Step();
    sinceServe += 1.0 / 64;
  }
  // Two steps of leeway, as both the entry and the end are seen only at whole steps.
  EXPECT_NEAR(sinceServe, 1.3, 2.0 / 64);
  EXPECT_EQ((std::vector<std::string>{"ServiceAnimEnter", "ServiceShotForBoth", "ServiceAnimExit"}), listener->order);
  RunSeconds(1.0);
  // Service neither loops nor leaves by itself, so a second later it must still be the current
  // state.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Service"));  // holds until the hand-over
  // Both flags change before the same step, so the figure goes straight to Locomotion and not back
  // to a serving state.
  a->SetBool("goingToLocomotion", true);
  a->SetBool("goingToServe", false);
  Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
  a->SetTrigger("LeftHit");
  Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("LeftHit"));
  // Longer than the hit, which then falls back to Locomotion with no further trigger.
  RunSeconds(0.7);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));

  // The opponent's strike comes well before its hand-over 2.14 s after "Serve".
  const auto& service = opponent->states[opponent->FindState("Service")];
  // Stops here on a wrong count, as the lines below read the first event.
  ASSERT_EQ(service.events.size(), 1u);
  EXPECT_EQ(service.events[0].function, "ServiceShotForBoth");
  // The two steps allow for the delay between setting the trigger and the event being sent.
  EXPECT_LT(service.events[0].time + 2.0 / 64, 2.14);
}

}  // namespace
