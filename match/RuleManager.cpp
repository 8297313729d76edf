/*
 * Keeps the score and the serve with side-out scoring: only the serving side gains points.
 * HandleFault works out who lost the rally and runs either SideOut or ScorePoint. Those change the
 * state, announce it through the static events and, unless the game is over, ask for the next
 * point through OnNextPointDue. Scores and server live in RuntimeVariables and so outlast this
 * object, while the serving side and server number are its own.
 */
#include "match/RuleManager.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "data/RuntimeVariables.h"
#include "rally/HitterBase.h"

engine::Ref<RuleManager> RuleManager::instance;
engine::Event<std::string> RuleManager::OnPlayerScoreUpdated;
engine::Event<std::string> RuleManager::OnAIScoreUpdated;
engine::Event<PlayerType, int, std::string> RuleManager::OnServerChanged;
engine::Event<> RuleManager::OnNextPointDue;

namespace {
const bool g_reset = engine::Run::OnReset([] { RuleManager::instance.reset(); });

constexpr const char* kRight = "Right";
constexpr const char* kLeft = "Left";

// For callers that can't go on without the state: its absence is logged. GetCurrentServer and
// IsGameOver ask for it directly and quietly use a default.
RuntimeVariables* Vars() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) engine::Log::Error("RuleManager: there is no RuntimeVariables to keep the score in.");
  return vars;
}

PlayerType Other(PlayerType side) { return side == PlayerType::Player ? PlayerType::AI : PlayerType::Player; }
}  // namespace

// The side that hit last wins the rally. With no hitter at all the player loses it, the same as
// when the AI hit last.
PlayerType RuleManager::LosingSide(const HitterBase* lastHitter) {
  const bool humanHitLast = lastHitter && !lastHitter->IsAI();
  return humanHitLast ? PlayerType::AI : PlayerType::Player;
}

void RuleManager::Awake() {
  instance = this;
  RuntimeVariables* vars = Vars();
  if (!vars) return;
  // The stored scores are sent out again because a new manager can start in the middle of a match,
  // for example at 3 to 2.
  OnPlayerScoreUpdated.Invoke(std::to_string(vars->playerScore));
  OnAIScoreUpdated.Invoke(std::to_string(vars->aiScore));
}

PlayerType RuleManager::GetCurrentServer() const {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  return vars ? vars->currentServer : PlayerType::Player;
}

void RuleManager::SetServerAtStart() {
  RuntimeVariables* vars = Vars();
  if (!vars) return;
  // Outside test mode the server already stored is kept; only the side and number start afresh.
  if (isTestMode) vars->currentServer = PlayerType::Player;
  currentServingSide = kRight;
  isFirstServeOfGame = true;
  currentServerNumber = 1;
  OnServerChanged.Invoke(vars->currentServer, currentServerNumber, currentServingSide);
}

void RuleManager::HandleFault(const HitterBase* lastHitter) {
  if (isProcessingPoint) {
    engine::Log::Warning("HandleFault() called while already processing a point. Ignoring duplicate call.");
    return;
  }
  RuntimeVariables* vars = Vars();
  if (!vars) return;
  // With the player serving, a last hit by the player makes the AI the loser and the player
  // scores. A last hit by the AI makes the server the loser, so the serve changes hands and both
  // scores stay.
  if (LosingSide(lastHitter) == vars->currentServer)
    SideOut();
  else
    ScorePoint();
}

void RuleManager::ScorePoint() {
  if (isProcessingPoint) {
    engine::Log::Warning("ScorePoint() called while already processing a point. Ignoring duplicate call.");
    return;
  }
  RuntimeVariables* vars = Vars();
  if (!vars) return;
  // Set before any event goes out, so a listener that calls back into HandleFault or ScorePoint is
  // turned away instead of scoring twice.
  isProcessingPoint = true;
  if (vars->currentServer == PlayerType::AI) {
    ++vars->aiScore;
    OnAIScoreUpdated.Invoke(std::to_string(vars->aiScore));
  } else {
    ++vars->playerScore;
    OnPlayerScoreUpdated.Invoke(std::to_string(vars->playerScore));
  }
  // After the deciding point neither a server change nor a next point is announced; the score
  // event above is the last one sent.
  if (!IsGameOver()) {
    // The same server continues from the other side after each point won.
    currentServingSide = currentServingSide == kRight ? kLeft : kRight;
    OnServerChanged.Invoke(vars->currentServer, currentServerNumber, currentServingSide);
    NotifyConductor();
  }
  isProcessingPoint = false;
}

void RuleManager::SideOut() {
  RuntimeVariables* vars = Vars();
  // Once the game is decided the serve stays where it is.
  if (!vars || IsGameOver()) return;
  isFirstServeOfGame = false;
  vars->currentServer = Other(vars->currentServer);
  currentServingSide = kRight;
  currentServerNumber = 1;
  OnServerChanged.Invoke(vars->currentServer, currentServerNumber, currentServingSide);
  if (!IsGameOver()) NotifyConductor();
}

bool RuleManager::IsGameOver() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return false;
  const int player = vars->playerScore;
  const int ai = vars->aiScore;
  // Both conditions must hold: with a winning score of 11 and a gap of 2, 11 to 10 plays on and 12
  // to 10 ends the game.
  const bool over = (player >= winningScore || ai >= winningScore) && std::abs(player - ai) >= scoreGapToWin;
  // Asking also records the winner, which is left untouched while the game is still open.
  if (over) winner = player > ai ? "Player" : "AI";
  return over;
}

void RuleManager::NotifyConductor() {
  if (!OnNextPointDue.empty())
    OnNextPointDue.Invoke();
  else
    engine::Log::Warning("RuleManager: there is no match conductor to set up the next point.");
}
