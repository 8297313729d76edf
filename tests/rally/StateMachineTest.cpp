/*
 * Drives a StateMachine through adding, removing, clearing and stepping states, and checks the
 * order of activeStates and of the calls the states receive. Probe states append their Init,
 * Enter, Execute and Exit calls to the global g_calls, which tests clear right before the part
 * they compare. SetUp registers Aim, Service and Locomotion in allStates, but none is active until
 * AddState.
 */
#include "rally/StateMachine.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
std::vector<std::string> g_calls;

struct ProbeState : BaseState {
  std::function<void()> onExecute;
  void Init(Component* o) override {
    BaseState::Init(o);
    g_calls.push_back(std::string("Init ") + ToString(stateName));
  }
  void Enter() override { g_calls.push_back(std::string("Enter ") + ToString(stateName)); }
  void Execute() override {
    g_calls.push_back(std::string("Execute ") + ToString(stateName));
    if (onExecute) onExecute();
  }
  void Exit() override { g_calls.push_back(std::string("Exit ") + ToString(stateName)); }
};
// A distinct type for Locomotion, so that GetStateComponent can be asked for a type that only one
// state has.
struct OtherState : ProbeState {};

class StateMachineTest : public RunTest {
 protected:
  StateMachine* machine = nullptr;
  std::map<BaseStateName, ProbeState*> states;
  void SetUp() override {
    RunTest::SetUp();
    // The list is global and outlives a test, so it is emptied before the next one.
    g_calls.clear();
    SceneManager::CreateScene("Test");
    auto* go = GameObject::Create("character");
    machine = go->AddComponent<StateMachine>();
    machine->player = go->AddComponent<Behaviour>();
    for (auto n : {BaseStateName::Aim, BaseStateName::Service, BaseStateName::Locomotion}) {
      ProbeState* s = n == BaseStateName::Locomotion ? go->AddComponent<OtherState>() : go->AddComponent<ProbeState>();
      s->stateName = n;
      machine->allStates.emplace_back(s);
      states[n] = s;
    }
  }
  std::vector<BaseStateName> Order() const {
    std::vector<BaseStateName> out;
    for (auto& s : machine->activeStates) out.push_back(s->stateName);
    return out;
  }
};
using N = BaseStateName;
}  // namespace

TEST_F(StateMachineTest, ActivationOrderTable) {
  machine->AddState(N::Service);
  machine->AddState(N::Aim);
  g_calls.clear();
  machine->AddState(N::Service);  // already active: no Init, no Enter, no reorder
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Order(), (std::vector<N>{N::Service, N::Aim}));

  machine->AddState(N::Locomotion);
  machine->RemoveState(N::Service);
  EXPECT_EQ(Order(), (std::vector<N>{N::Aim, N::Locomotion}));

  machine->RemoveState(N::Aim);
  machine->AddState(N::Aim);  // back at the end
  EXPECT_EQ(Order(), (std::vector<N>{N::Locomotion, N::Aim}));

  g_calls.clear();
  machine->ClearActiveState();
  machine->AddState(N::Aim);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Init Aim", "Enter Aim"}));  // no Exit ever ran
  EXPECT_EQ(machine->GetStateComponent<OtherState>(), nullptr);
  machine->AddState(N::Locomotion);
  EXPECT_EQ(machine->GetStateComponent<OtherState>(), states[N::Locomotion]);
  // Locomotion is a ProbeState too through inheritance, yet the lookup returns Aim, which stands
  // first in the active order.
  EXPECT_EQ(machine->GetStateComponent<ProbeState>(), states[N::Aim]);
}

TEST_F(StateMachineTest, StepRunsStatesAddedDuringTheStep) {
  machine->AddState(N::Service);
  states[N::Service]->onExecute = [&] {
    machine->AddState(N::Locomotion);
    states[N::Service]->onExecute = nullptr;
  };
  g_calls.clear();
  // One step runs Service, which appends Locomotion, and then reaches Locomotion as well, so the
  // loop has to cope with the list growing under it.
  machine->FixedUpdate();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Execute Service", "Init Locomotion", "Enter Locomotion",
                                               "Execute Locomotion"}));
}

TEST_F(StateMachineTest, ErrorsLeaveEverythingUnchanged) {
  machine->AddState(N::Dink);
  EXPECT_TRUE(log->Has(LogType::Error, "State 'Dink' not found."));
  // SetUp fills player alone, so with playerType AI no owner is found and Aim gets neither Init
  // nor a place in the list.
  machine->playerType = PlayerType::AI;
  machine->AddState(N::Aim);
  EXPECT_TRUE(log->Has(LogType::Error, "No valid player instance found."));
  EXPECT_TRUE(machine->activeStates.empty());
  EXPECT_TRUE(g_calls.empty());
  // Removing an inactive state and clearing an empty list must simply do nothing.
  machine->RemoveState(N::Aim);
  machine->ClearActiveState();
}
