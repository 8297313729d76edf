/*
 * Keeps the ladder panel in step with the pairings held in RuntimeVariables. OnEnable decides
 * between three paths: start a new tournament, move on by one won round, or redraw what is there.
 * New rounds pass through UpdatePlayerList, which replaces the current pairings and appends to the
 * full history; RefillRows then lays that history out over the rows by position. The order of
 * rowData therefore has to match the order in which pairings are added, with the champion's row
 * last.
 */
#include "modes/TournamentSystem.h"

#include <algorithm>
#include <random>

#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "match/MatchLinks.h"
#include "match/MatchServices.h"
#include "data/RuntimeVariables.h"
#include "services/SceneLoader.h"
#include "data/CourtDresser.h"

namespace {
constexpr const char* kGamePlay = "GamePlay";
constexpr const char* kEnv = "Env";

void SetDepthOfField(bool on) {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (vars && vars->courtShader) vars->courtShader->SetDepthOfField(on);
}
}  // namespace

void TournamentSystem::Start() {
  MatchServices::LogEvent("Tournament_Screen_");
  if (playBtn) playBtn->onClick.AddListener([this] { PlayBtnReference(); });
}

void TournamentSystem::OnEnable() {
  SetDepthOfField(true);
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) {
    engine::Log::Warning("TournamentSystem: no run-time state; the ladder stays empty.");
    return;
  }
  // A negative round counts as 0. Moving on needs both a won round and a stored history; otherwise
  // everything is reset and drawn afresh.
  if (vars->tourn_Round < 0) vars->tourn_Round = 0;
  if (vars->tourn_Round > 0 && !vars->allMatchesInfo.empty()) {
    // Only a round not yet applied moves the ladder on; showing it again redraws it as it is.
    if (vars->tourn_Round > RoundApplied()) {
      // With tourn_Round at 1 and tourn_RoundApplied at 0 the ladder moves on and the applied
      // round becomes 1. The next showing compares 1 with 1 and only redraws, so the coin tosses
      // are not repeated.
      OnPlayerWin();
      vars->tourn_RoundApplied = vars->tourn_Round;
    } else {
      RefillRows();
      // An empty current round beside a filled history means the final has been won: a single
      // winner forms no new pairing. The crowning has to be shown again because the refill does
      // not reach the champion's row.
      if (vars->currentRoundMatchesInfo.empty()) ShowChampion();
    }
    return;
  }
  vars->tourn_Round = 0;
  vars->tourn_RoundApplied = 0;
  ClearSelectedPlayerNames();
  AssignPlayerNamesToRows();
}

void TournamentSystem::OnDisable() { SetDepthOfField(false); }

int TournamentSystem::RoundApplied() const {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  return vars ? vars->tourn_RoundApplied : 0;
}

void TournamentSystem::PlayBtnReference() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // The opponent is whichever side of the player's pairing is not the player. If no pairing holds
  // the player, aiNameSelected keeps its earlier value.
  if (vars) {
    // The match is played against the player's pairing on the ladder.
    for (const MatchedPlayers& m : vars->currentRoundMatchesInfo)
      if (m.HasPlayer()) vars->aiNameSelected = m.player1IsPlayer ? m.player2Name : m.player1Name;
    vars->isUIShown = false;
  }
  engine::SceneManager::LoadScene(kGamePlay);
  SceneLoader::Instance().LoadSceneAdditive(kEnv, nullptr);
}

void TournamentSystem::GetAllRowData() {
  // The list is rebuilt from nothing, so a second call adds no duplicates. The panel's own object
  // is skipped even if it carries a RowData.
  rowData.clear();
  for (engine::GameObject* go : gameObject()->Subtree(false))
    if (go != gameObject())
      if (RowData* row = go->GetComponent<RowData>()) rowData.push_back(row);
}

void TournamentSystem::ClearSelectedPlayerNames() {
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) {
    vars->allMatchesInfo.clear();
    vars->currentRoundMatchesInfo.clear();
  }
  for (auto& row : rowData)
    if (row && row->playerName) {
      row->playerName->set_text("");
      row->playerName->color = defaultTextColor;
    }
  // From here on the marks of an earlier crowning are undone: the flag, the hidden play button,
  // the confetti and the animator.
  champion_ = false;
  if (playBtn) playBtn->gameObject()->SetActive(true);
  if (confettiParticles) confettiParticles->SetActive(false);
  if (tor_animator) tor_animator->set_enabled(false);
}

// Built anew on each call, so the row follows the current profile name and the last selected
// character. Without game data, character 0 is used.
PlayersData TournamentSystem::PlayerEntry() const {
  const std::shared_ptr<GameData> data = GameDataAccessor::gameData;
  const int own = data ? data->lastCharacterSelected : 0;
  return {MatchLinks::ProfilePlayerName(), avatars ? avatars->At(own) : nullptr, true};
}

void TournamentSystem::AssignPlayerNamesToRows() {
  allPlayers = playerNames;
  // The flag is cleared on every computer entrant, so only the entry added next can count as the
  // player.
  for (PlayersData& p : allPlayers) p.isPlayer = false;
  allPlayers.push_back(PlayerEntry());
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars || vars->tourn_Round == 0) {
    // A fresh random key per entrant, and the list in key order.
    std::vector<std::pair<std::uint64_t, PlayersData>> keyed;
    // Two 30-bit draws are joined into one 60-bit key, which makes ties very unlikely: draws of 1
    // and 5 give 1 * 2^30 + 5 = 1073741829. Should two keys still be equal, the stable sort keeps
    // those entrants in list order.
    for (PlayersData& p : allPlayers)
      keyed.push_back({(static_cast<std::uint64_t>(engine::Random::Range(0, 1 << 30)) << 30) |
                           static_cast<std::uint64_t>(engine::Random::Range(0, 1 << 30)),
                       p});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    allPlayers.clear();
    for (auto& [key, p] : keyed) allPlayers.push_back(std::move(p));
  }
  UpdatePlayerList(allPlayers);
}

void TournamentSystem::UpdatePlayerList(const std::vector<PlayersData>& names) {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return;
  vars->currentRoundMatchesInfo.clear();
  // Neighbours are paired: eight names give 0-1, 2-3, 4-5 and 6-7. A last name without a partner
  // gets no pairing, which is how the final's lone winner leaves the round empty.
  for (size_t i = 0; i + 1 < names.size(); i += 2) {
    MatchedPlayers m(names[i].playerName, names[i + 1].playerName);
    m.player1IsPlayer = names[i].isPlayer;
    m.player2IsPlayer = names[i + 1].isPlayer;
    vars->currentRoundMatchesInfo.push_back(m);
    vars->allMatchesInfo.push_back(m);
  }
  RefillRows();
}

void TournamentSystem::RefillRows() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return;
  size_t k = 0;
  auto fill = [&](const std::string& name, bool isPlayer) {
    RowData* row = rowData[k].get();
    // The position advances even when the row is missing, so one absent row does not shift all
    // later names.
    ++k;
    if (!row) return;
    row->AssignDataToRow(GetPlayerAvatar(name, isPlayer), name);
    SetPlayerTextColor(*row, isPlayer);
  };
  // Eight entrants make 4 + 2 + 1 = 7 pairings and fill 14 rows, so a fifteenth is left for the
  // champion. Surplus names are dropped when the rows run out.
  for (const MatchedPlayers& m : vars->allMatchesInfo) {
    if (k >= rowData.size()) break;
    fill(m.player1Name, m.player1IsPlayer);
    if (k < rowData.size()) fill(m.player2Name, m.player2IsPlayer);
  }
}

void TournamentSystem::OnPlayerWin() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return;
  // The test must come before UpdatePlayerList, which replaces the current round. One pairing left
  // means that the match just won was the final.
  if (vars->currentRoundMatchesInfo.size() <= 1 && !rowData.empty()) ShowChampion();
  std::vector<PlayersData> next;
  for (const MatchedPlayers& m : vars->currentRoundMatchesInfo) {
    if (m.HasPlayer()) {
      next.push_back(PlayerEntry());
      continue;
    }
    const bool first = engine::Random::value() < 0.5f;
    // The winner carries no avatar, since the refill looks it up by name.
    next.push_back({first ? m.player1Name : m.player2Name, nullptr, false});
  }
  UpdatePlayerList(next);
}

void TournamentSystem::ShowChampion() {
  champion_ = true;
  // Nothing is left to play.
  if (playBtn) playBtn->gameObject()->SetActive(false);
  SetDepthOfField(true);
  RowData* last = rowData.empty() ? nullptr : rowData.back().get();
  if (!last) return;
  const PlayersData me = PlayerEntry();
  last->AssignDataToRow(me.avatar, me.playerName);
  StartCoroutine(AnimatorWithDelay());
  SetPlayerTextColor(*last, true);
}

engine::Routine TournamentSystem::AnimatorWithDelay() {
  // The waits add up: the animator starts after 0.5 s and the confetti after 1.5 s.
  co_await engine::Wait(kAnimatorDelay);
  if (tor_animator) tor_animator->set_enabled(true);
  co_await engine::Wait(kConfettiDelay);
  if (confettiParticles) confettiParticles->SetActive(true);
}

std::shared_ptr<engine::Sprite> TournamentSystem::GetPlayerAvatar(const std::string& name, bool isPlayer) const {
  // The flag is checked before any name, so a computer entrant who shares the player's name does
  // not lend its avatar. An unknown name yields null, which a row shows with its empty tint.
  if (isPlayer) return PlayerEntry().avatar;
  for (const PlayersData& p : playerNames)
    if (p.playerName == name) return p.avatar;
  return nullptr;
}

void TournamentSystem::SetPlayerTextColor(RowData& row, bool isPlayer) const {
  if (row.playerName) row.playerName->color = isPlayer ? playerTextColor : defaultTextColor;
}
