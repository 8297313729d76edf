/*
 * Fills the profile panel from the current player. The container's layout is prepared once; each
 * showing then clears the table and builds it anew from the list of heading and value pairs, and
 * every frame after that rewrites only the time row. The list of built rows ties these steps
 * together: building fills it, clearing empties it, and the frame update checks its index against
 * it before touching a row.
 */
#include "frontend/ProfilePanel.h"

#include <fmt/format.h>

#include "data/PlayerProfileManager.h"
#include "data/RuntimeVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frontend/GlobalUIManager.h"
#include "rally/GameActions.h"

namespace {

// Reuses a component the object already has, so a layout or fitter set up in the editor is
// adjusted instead of doubled.
template <class T>
T* GetOrAdd(engine::GameObject* go) {
  if (T* existing = go->GetComponent<T>()) return existing;
  return go->AddComponent<T>();
}

float GameTime() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  return vars ? vars->gameTime : 0.f;
}

// Null when the manager, the current profile or its stats are missing, so the caller has one
// pointer to test.
const PlayerStats* CurrentStats() {
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  PlayerProfile* player = profiles ? profiles->CurrentPlayer() : nullptr;
  return player ? player->Stats().get() : nullptr;
}

}  // namespace

// The time row has to stay first, since the frame update writes to index 0. Losses are derived: 10
// games with 4 won give 6 lost. The win ratio is a fraction, so 0.4 reads "40.00%".
std::vector<std::pair<std::string, std::string>> ProfilePanel::StatsRows(const PlayerStats& stats) {
  // Numbers are formatted without the locale, so a rating always reads "3.50".
  return {
      {"Time Played", GameActions::FormatTime(stats.TimePlayed(), true)},
      {"XP", fmt::format("{}", stats.XP())},
      {"Current Tier", stats.CurrentTier()},
      {"Total Games", fmt::format("{}", stats.TotalGames())},
      {"Games Won", fmt::format("{}", stats.GamesWon())},
      {"Games Lost", fmt::format("{}", stats.TotalGames() - stats.GamesWon())},
      {"Win Ratio", fmt::format("{:.2f}%", stats.WinRatio() * 100.0)},
      {"KORA Rating", fmt::format("{:.2f}", stats.KoraRating())},
  };
}

void ProfilePanel::Awake() {
  engine::Transform* container = statsTableContainer.get();
  if (!container) return;
  auto* layout = GetOrAdd<engine::VerticalLayoutGroup>(container->gameObject());
  // Rows are not stretched to fill the container; with the height controlled by the layout, each
  // takes the preferred height set when it is built.
  layout->childForceExpandHeight = false;
  layout->childForceExpandWidth = true;
  layout->childControlHeight = true;
  layout->childControlWidth = true;
  layout->spacing = kRowSpacing;
  auto* fitter = GetOrAdd<engine::ContentSizeFitter>(container->gameObject());
  // The container grows with its rows: eight rows of 80 and seven gaps of 2 make 654, padding
  // aside.
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  fitter->horizontalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
}

void ProfilePanel::Start() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseBtnReference(); });
}

void ProfilePanel::OnEnable() { RefreshUI(); }

void ProfilePanel::RefreshUI() {
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  PlayerProfile* player = profiles ? profiles->CurrentPlayer() : nullptr;
  if (!player) {
    engine::Log::Warning("No player is currently loaded.");
    return;
  }
  if (playerName) playerName->set_text(player->PlayerName.value_or(""));
  // Cleared before the stats are tested, so a profile without stats shows an empty table and not
  // the previous player's rows.
  ClearTable();
  if (player->Stats()) BuildStatsTable(*player->Stats());
}

void ProfilePanel::ClearTable() {
  if (engine::Transform* container = statsTableContainer.get()) {
    // Counts down from the last child, so the remaining indexes hold even if a child leaves the
    // list; an empty container skips the loop.
    for (int i = container->childCount(); i-- > 0;) {
      engine::GameObject* child = container->GetChild(i)->gameObject();
      // Out of the layout at once; the object itself goes at the end of the frame.
      child->SetActive(false);
      engine::Destroy(child);
    }
  }
  tableRows.clear();
}

void ProfilePanel::BuildStatsTable(const PlayerStats& stats) {
  timePlayedRowIndex = 0;
  engine::Transform* container = statsTableContainer.get();
  if (!container || !statRowPrefab) {
    engine::Log::Error("ProfilePanel: the table has no container or no row template.");
    return;
  }
  const auto rows = StatsRows(stats);
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::GameObject* made = engine::Instantiate(statRowPrefab, container);
    ProfileRow* row = made ? made->GetComponent<ProfileRow>() : nullptr;
    if (!row) {
      engine::Log::Error("ProfilePanel: the row template has no ProfileRow.");
      // A copy without the row component is discarded, so it does not stay behind as a blank line.
      if (made) engine::Destroy(made);
      continue;
    }
    GetOrAdd<engine::LayoutElement>(made)->preferredHeight = kRowHeight;
    // The colour goes by the position in the list, which makes the first row primary.
    if (row->bgImg) row->bgImg->color = i % 2 == 0 ? primaryRowColor : alternateRowColor;
    if (row->headingTxt && row->valueTxt) {
      row->headingTxt->set_text(rows[i].first);
      row->valueTxt->set_text(rows[i].second);
    }
    tableRows.emplace_back(row);
  }
}

void ProfilePanel::Update() {
  // An empty table ends here, as after a refresh that found no stats.
  if (timePlayedRowIndex < 0 || timePlayedRowIndex >= static_cast<int>(tableRows.size())) return;
  const PlayerStats* stats = CurrentStats();
  ProfileRow* row = tableRows[static_cast<size_t>(timePlayedRowIndex)].get();
  if (!stats || !row || !row->valueTxt) return;
  // The sum is only shown and never added to the stats: a stored 120 with a game time of 35 is
  // formatted as 155, and the next frame starts from 120 again.
  row->valueTxt->set_text(GameActions::FormatTime(stats->TimePlayed() + GameTime(), true));
}

// The steps do not depend on each other: without a UI manager the panel still closes, and without
// a profile manager only the saving is left out.
void ProfilePanel::CloseBtnReference() {
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->GoBack();
  gameObject()->SetActive(false);
  if (PlayerProfileManager* profiles = PlayerProfileManager::Instance()) profiles->SaveAllPlayers();
}

void ProfilePanel::SetTableColors(const engine::Color& primary, const engine::Color& alternate) {
  // Kept as well as applied, because the next refresh builds new rows and colours them from these
  // fields.
  primaryRowColor = primary;
  alternateRowColor = alternate;
  for (size_t i = 0; i < tableRows.size(); ++i) {
    ProfileRow* row = tableRows[i].get();
    if (!row) continue;
    if (auto* image = row->gameObject()->GetComponent<engine::Image>()) image->color = i % 2 == 0 ? primary : alternate;
  }
}
