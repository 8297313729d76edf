#include <vector>

#include "data/QualitySettingManager.h"
#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "frontend/SettingPanel.h"
#include "tests/frontend/PlayerPanelFixture.h"

namespace {

class SettingPanelTest : public PlayerPanelFixture {
 protected:
  SettingPanel* Open() {
    SettingPanel* panel = Shown<SettingPanel>(PanelType::Settings);
    EXPECT_NE(panel, nullptr);
    // The popup has grown to its full size.
    RunSeconds(0.5);
    return panel;
  }
  SoundManager* Sound() { return SoundManager::Instance(); }
  // Drags a slider's handle from one end towards the other over several frames.
  void Drag(engine::Slider* slider, std::vector<float> stops, const std::function<void()>& eachFrame) {
    engine::Run::Get<engine::UISystem>().ResolveLayout();
    const engine::Rect r = engine::RectTransform::Of(slider->gameObject())->ScreenRect();
    auto at = [&](float t) { return engine::Vector2(r.x + r.width * t, r.y + r.height * 0.5f); };
    auto& input = engine::Input::scripted();
    input.PointerDown(at(stops.front()));
    Step();
    for (size_t i = 1; i < stops.size(); ++i) {
      input.PointerMove(at(stops[i]));
      Step();
      eachFrame();
    }
    input.PointerUp();
  }
};

// Each volume slider is heard at once, kept in the record, and written to the file: once at the
// end of the frame however many changes came in it, and for a drag once it is let go.
TEST_F(SettingPanelTest, VolumesAreHeardAtOnceAndSavedCoalesced) {
  SettingPanel* panel = Open();
  struct Case {
    const char* name;
    engine::Slider* slider;
    engine::AudioSource* source;
    float GameData::*field;
  };
  const Case cases[] = {
      {"music", panel->musicSlider.get(), Sound()->musicSource.get(), &GameData::musicVolume},
      {"effects", panel->sfxSlider.get(), Sound()->sfxSource.get(), &GameData::sfxVolume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = SavedText();
    c.slider->set_value(0.9f);
    c.slider->set_value(0.3f);
    EXPECT_FLOAT_EQ(c.source->volume(), 0.3f);
    EXPECT_FLOAT_EQ((*record).*c.field, 0.3f);
    EXPECT_EQ(SavedText(), before);
    Step();
    EXPECT_FLOAT_EQ((*Saved()).*c.field, 0.3f);

    const std::string beforeDrag = SavedText();
    float last = -1.f;
    Drag(c.slider, {0.1f, 0.3f, 0.5f, 0.7f}, [&] {
      EXPECT_GT(c.source->volume(), last);
      last = c.source->volume();
      EXPECT_EQ(SavedText(), beforeDrag);
    });
    Step();
    EXPECT_NEAR((*Saved()).*c.field, 0.7f, 0.01f);
    EXPECT_FLOAT_EQ((*Saved()).*c.field, c.slider->value());
  }
  // The service's own volume follows, so the next music fade ends at the chosen level.
  EXPECT_FLOAT_EQ(Sound()->musicVolume, panel->musicSlider->value());
}

// Shown, the sliders stand at the saved volumes; nothing is applied or written by that.
TEST_F(SettingPanelTest, SlidersShowTheSavedVolumesWithoutSaving) {
  record->sfxVolume = 0.25f;
  record->musicVolume = 0.75f;
  SaveNow();
  const std::string before = SavedText();
  const float musicHeard = Sound()->musicSource->volume();
  SettingPanel* panel = Open();
  EXPECT_FLOAT_EQ(panel->sfxSlider->value(), 0.25f);
  EXPECT_FLOAT_EQ(panel->musicSlider->value(), 0.75f);
  Step(3);
  EXPECT_EQ(SavedText(), before);
  EXPECT_FLOAT_EQ(Sound()->musicSource->volume(), musicHeard);
}

// Each quality button switches the picture at once and lights only itself; a level without a
// button lights none and changes nothing.
TEST_F(SettingPanelTest, QualityButtonsAndTheirHighlight) {
  engine::QualitySettings::SetQualityLevel(3);
  SettingPanel* panel = Open();
  auto lit = [&] {
    std::vector<int> on;
    for (int k = 0; k < static_cast<int>(panel->btnImgs.size()); ++k) {
      const SelectionImages& images = panel->btnImgs[static_cast<size_t>(k)];
      const bool bg = images.BGImage->color == panel->selectedColor.BGColor;
      const bool fg = images.FGImage->color == panel->selectedColor.FGColor;
      EXPECT_EQ(bg, fg) << "button " << k;
      if (!bg) {
        EXPECT_EQ(images.BGImage->color, panel->unselectedColor.BGColor);
        EXPECT_EQ(images.FGImage->color, panel->unselectedColor.FGColor);
      }
      if (bg) on.push_back(k);
    }
    return on;
  };
  // A large machine starts on the top level, which has no button.
  EXPECT_EQ(QualitySettingManager::ChosenLevel(), 3);
  EXPECT_EQ(lit(), std::vector<int>{});

  struct Case {
    engine::Button* button;
    int level;
  };
  for (const Case& c : {Case{panel->lowBtn.get(), 0}, Case{panel->highBtn.get(), 2}, Case{panel->mediumBtn.get(), 1}}) {
    ASSERT_TRUE(Press(c.button)) << PressFailure();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(lit(), std::vector<int>{c.level});
  }
  panel->QualitySetting(5);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(lit(), std::vector<int>{});
}

// The vibration and sensitivity sliders do nothing: no volume, no save.
TEST_F(SettingPanelTest, VibrationAndSensitivityChangeNothing) {
  SettingPanel* panel = Open();
  const std::string before = SavedText();
  const float music = Sound()->musicSource->volume(), effects = Sound()->sfxSource->volume();
  panel->vibrationSlider->set_value(0.05f);
  panel->sensitivitySlider->set_value(0.95f);
  Step(2);
  EXPECT_EQ(SavedText(), before);
  EXPECT_FLOAT_EQ(Sound()->musicSource->volume(), music);
  EXPECT_FLOAT_EQ(Sound()->sfxSource->volume(), effects);
}

// Shown, the popup grows to full size and the stadium blurs; hidden, it shrinks away in 0.5 s
// and the blur goes.
TEST_F(SettingPanelTest, PopupScalesInAndOutWithTheBlur) {
  SettingPanel* panel = Open();
  engine::Transform* popup = panel->settingPopUp.get();
  EXPECT_TRUE(dof->active);
  EXPECT_FLOAT_EQ(popup->localScale().x, 1.f);
  menu->ShowMainMenu();
  EXPECT_FALSE(dof->active);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  RunSeconds(0.25);
  EXPECT_GT(popup->localScale().x, 0.f);
  EXPECT_LT(popup->localScale().x, 1.f);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(popup->localScale().x, 0.f);
}

// The link buttons hand the link, read when pressed, to the opener as one argument. A button
// whose link is empty or not a web page is greyed out, and such a link opens nothing.
TEST_F(SettingPanelTest, LinksGoToTheOpenerAsAnArgument) {
  std::vector<std::vector<std::string>> opened;
  engine::Application::SetProgramLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv);
    return true;
  });
  vars->globalSettings->privacyPolicyLink = "https://example.org/privacy";
  vars->globalSettings->termsAndConditionLink = "";
  vars->globalSettings->customerSupportLink = "file:///etc/passwd";
  SettingPanel* panel = Open();
  EXPECT_FALSE(Press(panel->termsConditionBtn.get()));
  EXPECT_FALSE(Press(panel->customerSupport.get()));
  // Read at the click: the link as it stands then.
  vars->globalSettings->privacyPolicyLink = "https://example.org/privacy?a=1&b=$(x)";
  ASSERT_TRUE(Press(panel->privacyPolicy.get())) << PressFailure();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "https://example.org/privacy?a=1&b=$(x)"}));
  panel->LinkOpener("");
  panel->LinkOpener("javascript:alert(1)");
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
