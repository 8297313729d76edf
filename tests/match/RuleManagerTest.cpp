#include <string>
#include <vector>

#include "match/GameManager.h"
#include "match/RuleManager.h"
#include "data/RuntimeVariables.h"
#include "rally/HitterBase.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

// Stand-ins for the two hitters: the computer's has "AI" in its class name.
class StandInHitter : public HitterBase {
 public:
  void TriggerHitAnimation(ShotDirection) override {}
  engine::Vector3 GetTargetPosition() override { return engine::Vector3(0); }
  void OnHitExecuted() override {}
};
class HumanHitter : public StandInHitter {};
class FakeAIHitt : public StandInHitter {};

// Counts the conductor's call-backs.
class CountingConductor : public GameManager {
 public:
  int calls = 0;
  void OnPointScoredOrSideOut() override { ++calls; }
};

// Who hit the ball last in one rally.
enum class Last { Player, AI, Nobody };

class RuleManagerTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("GamePlay");
    // The match state has to exist before a test makes a rules component, which reads the scores
    // from it on waking.
    vars = GameObject::Create("Vars")->AddComponent<RuntimeVariables>();
    human = GameObject::Create("Human")->AddComponent<HumanHitter>();
    ai = GameObject::Create("Ai")->AddComponent<FakeAIHitt>();
    conductor = GameObject::Create("Conductor")->AddComponent<CountingConductor>();
    // "P4" means the player's score became 4, "A7" the opponent's 7, and "SA1Right" that the
    // opponent serves as server 1 from the right.
    RuleManager::OnPlayerScoreUpdated.AddFunction([this](std::string s) { calls.push_back("P" + s); });
    RuleManager::OnAIScoreUpdated.AddFunction([this](std::string s) { calls.push_back("A" + s); });
    RuleManager::OnServerChanged.AddFunction([this](PlayerType p, int n, std::string side) {
      calls.push_back(std::string("S") + (p == PlayerType::Player ? "P" : "A") + std::to_string(n) + side);
    });
  }
  // A new rules component, as each point's scene makes one.
  RuleManager* NewRules() { return GameObject::Create("Rules")->AddComponent<RuleManager>(); }
  // Nobody becomes null, which is how an unreturned serve reaches HandleFault.
  const HitterBase* Hitter(Last l) const {
    return l == Last::Player ? static_cast<const HitterBase*>(human) : l == Last::AI ? ai : nullptr;
  }

  RuntimeVariables* vars = nullptr;
  HitterBase* human = nullptr;
  HitterBase* ai = nullptr;
  CountingConductor* conductor = nullptr;
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(RuleManagerTest, LosingSideIsWhoeverDidNotHitLast) {
  EXPECT_EQ(RuleManager::LosingSide(human), PlayerType::AI);
  EXPECT_EQ(RuleManager::LosingSide(ai), PlayerType::Player);
  // A serve records no hitter, so an unreturned serve is lost by the player.
  EXPECT_EQ(RuleManager::LosingSide(nullptr), PlayerType::Player);
}

// One row: the state before, the rallies (each judged by a fresh rules component, as each point
// reloads the scene), and what stands after.
struct RallyCase {
  const char* name;
  int playerScore, aiScore;
  PlayerType server;
  bool testMode;
  std::vector<Last> rallies;
  int endPlayer, endAi;
  PlayerType endServer;
  // Taken from the last rally's component; empty while the match goes on.
  std::string winner;
  std::vector<std::string> calls;  // after the wake announcements and SetServerAtStart
  // The rally that ends the match adds no call, so two won rallies from 10-10 count 1.
  int conductorCalls;
};

TEST_F(RuleManagerTest, RallySequences) {
  using P = PlayerType;
  // The serving side does not follow from the score: each new component starts on the right, a
  // point moves the server to the left (at 4 as well as at 11), and a side-out starts the other
  // side on the right. In the test-mode row the first rally passes the serve to the opponent, but
  // SetServerAtStart gives it back to the player, so the unreturned serve is a second side-out.
  // Without test mode it would be a point for the opponent.
  const std::vector<RallyCase> cases = {
      {"player's unreturned serve is a side-out", 0, 0, P::Player, false, {Last::Nobody},
       0, 0, P::AI, "", {"SA1Right"}, 1},
      {"opponent's unreturned serve is a point for the opponent", 0, 0, P::AI, false, {Last::Nobody},
       0, 1, P::AI, "", {"A1", "SA1Left"}, 1},
      {"an out-ball after the player's hit is won by the player", 3, 2, P::Player, false, {Last::Player},
       4, 2, P::Player, "", {"P4", "SP1Left"}, 1},
      {"10-10: two won rallies end it 12-10", 10, 10, P::Player, false, {Last::Player, Last::Player},
       12, 10, P::Player, "Player", {"P11", "SP1Left", "P12"}, 1},
      {"side-out at 10-10 touches only the server", 10, 10, P::Player, false, {Last::AI},
       10, 10, P::AI, "", {"SA1Right"}, 1},
      {"11-10 is not over; the opponent takes it back to serve", 11, 10, P::Player, false, {Last::AI, Last::Player},
       11, 10, P::Player, "", {"SA1Right", "SP1Right"}, 2},
      {"opponent wins 11-9", 9, 10, P::AI, false, {Last::AI},
       9, 11, P::AI, "AI", {"A11"}, 0},
      {"test mode serves the player again after a side-out", 0, 0, P::Player, true, {Last::AI, Last::Nobody},
       0, 0, P::AI, "", {"SA1Right", "SA1Right"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so each writes the whole starting state again. Between the
    // rallies of one row only vars carries the score and the server over.
    vars->playerScore = c.playerScore;
    vars->aiScore = c.aiScore;
    vars->currentServer = c.server;
    conductor->calls = 0;
    std::string winner;
    std::vector<std::string> judged;
    for (Last last : c.rallies) {
      RuleManager* rules = NewRules();
      rules->isTestMode = c.testMode;
      rules->SetServerAtStart();
      // Drops what waking and SetServerAtStart announced, so that judged holds only what
      // HandleFault raises.
      calls.clear();
      rules->HandleFault(Hitter(last));
      judged.insert(judged.end(), calls.begin(), calls.end());
      // Copied out while the component still exists.
      winner = rules->winner;
      Destroy(rules->gameObject());
      Step();
    }
    EXPECT_EQ(vars->playerScore, c.endPlayer);
    EXPECT_EQ(vars->aiScore, c.endAi);
    EXPECT_EQ(vars->currentServer, c.endServer);
    EXPECT_EQ(winner, c.winner);
    EXPECT_EQ(judged, c.calls);
    EXPECT_EQ(conductor->calls, c.conductorCalls);
  }
}

// Waking announces the scores but no server; that comes from SetServerAtStart, which outside test
// mode keeps the opponent serving.
TEST_F(RuleManagerTest, WakeAnnouncesScoresAndStartKeepsTheServer) {
  vars->playerScore = 4;
  vars->aiScore = 7;
  vars->currentServer = PlayerType::AI;
  RuleManager* rules = NewRules();
  EXPECT_EQ(calls, (std::vector<std::string>{"P4", "A7"}));
  rules->SetServerAtStart();
  EXPECT_EQ(vars->currentServer, PlayerType::AI);
  EXPECT_EQ(calls.back(), "SA1Right");
  EXPECT_EQ(rules->GetServingSide(), "Right");
}

TEST_F(RuleManagerTest, AJudgementInsideAScoredPointIsIgnored) {
  // A conductor that judges again from inside the call-back.
  struct Reentrant : GameManager {
    RuleManager* rules = nullptr;
    // Had these calls been obeyed, the null hitter would cost the player the serve and ScorePoint
    // would add another point; the score staying at 1-0 and the two warnings show that both were
    // turned away.
    void OnPointScoredOrSideOut() override { rules->HandleFault(nullptr); rules->ScorePoint(); }
  };
  // The counting conductor goes first, so that the rules call the re-entrant one.
  Destroy(conductor->gameObject());
  Step();
  auto* again = GameObject::Create("Again")->AddComponent<Reentrant>();
  RuleManager* rules = NewRules();
  // Must be set before HandleFault, because the call-back uses the pointer without a check.
  again->rules = rules;
  rules->HandleFault(human);
  EXPECT_EQ(vars->playerScore, 1);
  EXPECT_EQ(vars->aiScore, 0);
  EXPECT_TRUE(log->Has(LogType::Warning, "HandleFault() called while already processing a point. Ignoring duplicate call."));
  EXPECT_TRUE(log->Has(LogType::Warning, "ScorePoint() called while already processing a point. Ignoring duplicate call."));
  // The guard is down again after the outer call, or no later rally could be judged.
  EXPECT_FALSE(rules->isProcessingPoint);
}

// At 11-5 the player serves and the opponent hit last, which would normally be a side-out. Here
// the server stays, nothing is announced and the conductor is not called, yet the winner is still
// named.
TEST_F(RuleManagerTest, AFinishedMatchIgnoresSideOuts) {
  vars->playerScore = 11;
  vars->aiScore = 5;
  RuleManager* rules = NewRules();
  calls.clear();
  rules->HandleFault(ai);
  EXPECT_EQ(vars->currentServer, PlayerType::Player);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(rules->winner, "Player");
  EXPECT_EQ(conductor->calls, 0);
}
