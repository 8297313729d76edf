#include <string>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "frontend/ProfilePanel.h"
#include "rally/GameActions.h"
#include "tests/frontend/PlayerPanelFixture.h"

namespace {

using Table = std::vector<std::pair<std::string, std::string>>;

class ProfilePanelTest : public PlayerPanelFixture {
 protected:
  ProfilePanel* Open() { return Shown<ProfilePanel>(PanelType::Profile); }
  static Table Shown(const ProfilePanel* panel) {
    Table out;
    for (const auto& row : panel->rows()) out.emplace_back(row->headingTxt->text(), row->valueTxt->text());
    return out;
  }
  using PlayerPanelFixture::Shown;
};

// The table lists the stats as they stand; showing it changes none of them. After a won match
// the next showing lists the new figures, in a table built anew.
TEST_F(ProfilePanelTest, StatsTableOnTheFirstAndSecondShowing) {
  Profile()->PlayerName = "Zoë";
  const std::string before = SavedText();
  ProfilePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->playerName->text(), "Zoë");
  const Table fresh = {{"Time Played", "0:0:0"}, {"XP", "0"},         {"Current Tier", "Bronze"}, {"Total Games", "0"},
                       {"Games Won", "0"},       {"Games Lost", "0"}, {"Win Ratio", "0.00%"},     {"KORA Rating", "3.50"}};
  EXPECT_EQ(Shown(panel), fresh);
  const PlayerStats& stats = *Profile()->Stats();
  EXPECT_EQ(stats.TotalGames(), 0);
  EXPECT_EQ(stats.XP(), 0);
  EXPECT_EQ(SavedText(), before);

  // A won match, credited as the match end does.
  PlayerProfileManager::Instance()->UpdatePlayerStats(true, 300.f, PlayerProfileManager::kMatchXP,
                                                      PlayerProfileManager::kMatchOpponentRating);
  menu->ShowMainMenu();
  Open();
  const Table afterWin = {{"Time Played", "0:5:0"},  {"XP", "100"},       {"Current Tier", "Bronze"},  {"Total Games", "1"},
                          {"Games Won", "1"},    {"Games Lost", "0"}, {"Win Ratio", "100.00%"},    {"KORA Rating", "3.55"}};
  EXPECT_EQ(Shown(panel), afterWin);
  // Only this showing's rows are left in the table.
  Step();
  EXPECT_EQ(panel->statsTableContainer->childCount(), 8);
}

// Rows alternate their two colours from the first, each 80 high with 2 between them.
TEST_F(ProfilePanelTest, RowColoursAndGeometry) {
  ProfilePanel* panel = Open();
  ASSERT_EQ(panel->rows().size(), 8u);
  engine::Run::Get<engine::UISystem>().ResolveLayout();
  for (size_t i = 0; i < panel->rows().size(); ++i) {
    SCOPED_TRACE(i);
    const ProfileRow* row = panel->rows()[i].get();
    EXPECT_EQ(row->bgImg->color, i % 2 == 0 ? engine::Color(0.2f, 0.2f, 0.2f, 0.7f) : engine::Color(0.25f, 0.25f, 0.25f, 0.9f));
    engine::RectTransform* rect = engine::RectTransform::Of(row->gameObject());
    EXPECT_FLOAT_EQ(rect->rect().height, 80.f);
    // Distance from the top of the first row to the top of this one, in reference units.
    const engine::Rect onScreen = rect->ScreenRect(), top = engine::RectTransform::Of(panel->rows()[0]->gameObject())->ScreenRect();
    EXPECT_NEAR((top.y + top.height - onScreen.y - onScreen.height) / rect->ScreenScale(), static_cast<float>(i) * 82.f, 0.01f);
    EXPECT_GT(rect->rect().width, 900.f);
  }
}

// The time-played row counts on with the run's time while the panel is open.
TEST_F(ProfilePanelTest, TimePlayedRowCountsOn) {
  Profile()->Stats()->set_TimePlayed(3600.f);
  ProfilePanel* panel = Open();
  const std::string start = panel->rows()[0]->valueTxt->text();
  EXPECT_EQ(start.rfind("1:0:", 0), 0u) << start;
  RunSeconds(2.0);
  const float expected = 3600.f + vars->gameTime;
  EXPECT_EQ(panel->rows()[0]->valueTxt->text(), GameActions::FormatTime(expected, true));
  EXPECT_NE(panel->rows()[0]->valueTxt->text(), start);
}

// Close goes back to where the player came from, hides the panel and saves the profile.
TEST_F(ProfilePanelTest, CloseGoesBackAndSaves) {
  Show(PanelType::Settings);
  ProfilePanel* panel = Open();
  Profile()->PlayerName = "Ann";
  ASSERT_TRUE(Press(panel->closeBtn.get())) << PressFailure();
  EXPECT_EQ(menu->currentPanel, PanelType::Settings);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(Saved()->playerSelectedName, "Ann");
}

}  // namespace
