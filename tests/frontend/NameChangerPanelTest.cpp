#include <nlohmann/json.hpp>

#include <string>

#include "engine/input/InputSystem.h"
#include "frontend/NameChangerPanel.h"
#include "tests/frontend/PlayerPanelFixture.h"

namespace {

class NameChangerPanelTest : public PlayerPanelFixture {
 protected:
  NameChangerPanel* Open() { return Shown<NameChangerPanel>(PanelType::NameChanger); }
};

// Whatever reaches the name, the profile holds a clean one at once and Save writes a file that
// reads back as JSON with that name.
TEST_F(NameChangerPanelTest, NamesAreCleanedAndSavedTable) {
  struct Case {
    const char* why;
    std::string typed;
    std::string name;
  };
  const Case cases[] = {
      {"empty", "", "Player"},
      {"blanks only", "   ", "Player"},
      {"blanks at the ends are kept", " Ann ", " Ann "},
      {"200 characters", std::string(200, 'k'), std::string(16, 'k')},
      {"a line break", "A\nB", "AB"},
      {"an escape", "\x1b", "Player"},
      {"broken UTF-8", "Jos\xC3\x28\xFF", "Jos("},
      {"format braces", "{}", "{}"},
      {"printf directives", "%s%n%x", "%s%n%x"},
      {"a right-to-left override", "\xE2\x80\xAE""Eve", "Eve"},
  };
  NameChangerPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Straight to the handler, as any edit of the field reaches it.
    panel->OnPlayerNameChanged(c.typed);
    EXPECT_EQ(Profile()->PlayerName, c.name);
    panel->SaveBtnReference();
    EXPECT_EQ(record->playerSelectedName, c.name);
    const std::string text = SavedText();
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    EXPECT_EQ(Saved()->playerSelectedName, c.name);
    EXPECT_EQ(topBarName->text(), c.name);
    Show(PanelType::NameChanger);
  }
}

// Typing goes straight into the field, accents and all; Backspace takes one whole letter; the
// field stops at 16 letters. Save stores the name, shows it in the top bar and opens the main menu.
TEST_F(NameChangerPanelTest, TypingAndSave) {
  NameChangerPanel* panel = Open();
  auto& input = engine::Input::scripted();
  input.Type("Ren\xC3\xA9""e");  // Renée
  Step();
  EXPECT_EQ(Profile()->PlayerName, "Ren\xC3\xA9""e");
  input.PressKey("Backspace");
  Step();
  input.PressKey("Backspace");
  Step();
  EXPECT_EQ(Profile()->PlayerName, "Ren");
  input.Type("\xC3\xA9 N\xC3\xBA\xC3\xB1""ez-Garc\xC3\xAD""a Lopez");
  Step();
  const std::string expected = "Ren\xC3\xA9 N\xC3\xBA\xC3\xB1""ez-Garc\xC3\xAD";  // 16 letters
  EXPECT_EQ(panel->playerName->text(), expected);
  EXPECT_EQ(Profile()->PlayerName, expected);
  // Nothing is written before Save.
  EXPECT_NE(Saved()->playerSelectedName, expected);

  ASSERT_TRUE(Press(panel->saveBtn.get())) << PressFailure();
  EXPECT_EQ(Saved()->playerSelectedName, expected);
  EXPECT_EQ(topBarName->text(), expected);
  EXPECT_EQ(menu->currentPanel, PanelType::MainMenu);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// Clearing the field renames the profile to "Player" at once; Save without an edit keeps the
// name the profile has.
TEST_F(NameChangerPanelTest, ClearingAndSavingUnedited) {
  Profile()->PlayerName = "Sam";
  NameChangerPanel* panel = Open();
  ASSERT_TRUE(Press(panel->saveBtn.get())) << PressFailure();
  EXPECT_EQ(Saved()->playerSelectedName, "Sam");

  panel = Open();
  panel->playerName->set_text("Jo");
  panel->playerName->set_text("");
  EXPECT_EQ(Profile()->PlayerName, "Player");
}

}  // namespace
