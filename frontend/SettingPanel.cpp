/*
 * Runs the settings panel: volume sliders, quality buttons and web links. A volume change is
 * applied to the sound service and the save record at once, but only marks the file as due; the
 * file is written later, when no slider is held or when the panel closes. Quality goes straight to
 * its own manager. Each showing reloads the sliders from the record and checks again which links
 * can be opened.
 */
#include "frontend/SettingPanel.h"

#include <utility>

#include "audio/SoundManager.h"
#include "data/GameDataAccessor.h"
#include "data/QualitySettingManager.h"
#include "data/RuntimeVariables.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "stadium/CourtGenerator.h"

namespace {

constexpr int kQualityButtons = 3;

// The link a button opens, read at the moment of the click.
std::string Link(std::string GlobalSettings::*field, bool warn = true) {
  // The result is empty without settings. Showing the panel asks with warn off, so it does not log
  // a warning for each link; a click does warn.
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars || !vars->globalSettings) {
    if (warn) engine::Log::Warning("There are no global settings to read the link from.");
    return {};
  }
  return (*vars->globalSettings).*field;
}

// Only a court that is a CourtGenerator is told; the cast gives null for another kind or for no
// court, and nothing happens.
void DepthOfField(bool on) {
  if (RuntimeVariables* vars = RuntimeVariables::Instance())
    if (auto* court = dynamic_cast<CourtGenerator*>(vars->courtShader.get())) court->SetDepthOfField(on);
}

}  // namespace

void SettingPanel::Start() {
  AddListenersToButtons();
  // Marks the chosen level's button without storing the level again.
  UpdateButtonSelection(QualitySettingManager::ChosenLevel());
}

void SettingPanel::AddListenersToButtons() {
  if (sfxSlider) sfxSlider->onValueChanged.AddListener([this](float v) { SetSoundSliderValue(v); });
  if (musicSlider) musicSlider->onValueChanged.AddListener([this](float v) { SetMusicSliderValue(v); });
  if (vibrationSlider) vibrationSlider->onValueChanged.AddListener([this](float v) { SetVibrationPreset(v); });
  if (privacyPolicy) privacyPolicy->onClick.AddListener([this] { LinkOpener(Link(&GlobalSettings::privacyPolicyLink)); });
  if (termsConditionBtn)
    termsConditionBtn->onClick.AddListener([this] { LinkOpener(Link(&GlobalSettings::termsAndConditionLink)); });
  if (customerSupport)
    customerSupport->onClick.AddListener([this] { LinkOpener(Link(&GlobalSettings::customerSupportLink)); });
  // The array's order gives the level: low is 0, medium 1, high 2.
  engine::Button* quality[kQualityButtons] = {lowBtn.get(), mediumBtn.get(), highBtn.get()};
  // The level is captured by value, so each button keeps its own number; a reference would outlive
  // the loop variable.
  for (int level = 0; level < kQualityButtons; ++level)
    if (quality[level]) quality[level]->onClick.AddListener([this, level] { QualitySetting(level); });
}

// Recolours each set of pictures, not just the chosen one, so the button selected before loses its
// highlight. A number outside the list leaves them all unselected.
void SettingPanel::UpdateButtonSelection(int selected) {
  for (int k = 0; k < static_cast<int>(btnImgs.size()); ++k) {
    const SelectionColor& c = k == selected ? selectedColor : unselectedColor;
    if (engine::Image* bg = btnImgs[static_cast<size_t>(k)].BGImage.get()) bg->color = c.BGColor;
    if (engine::Image* fg = btnImgs[static_cast<size_t>(k)].FGImage.get()) fg->color = c.FGColor;
  }
}

void SettingPanel::QualitySetting(int index) {
  // Only 0 to 2 reach the manager, while the highlight below follows the index in either case.
  if (index >= 0 && index < kQualityButtons) QualitySettingManager::SetChosenLevel(index);
  UpdateButtonSelection(index);
}

void SettingPanel::SetMusicSliderValue(float value) {
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->SetMusicVolume(value);
  // The record takes the new volume before the service is asked to load its settings, so that the
  // old one is not what gets loaded.
  if (const auto& record = GameDataAccessor::gameData) record->musicVolume = value;
  // The service's own volume follows too, so the next music fade ends at the chosen volume.
  if (sound) sound->LoadVolumeSettings();
  saveDue_ = true;
}

void SettingPanel::SetSoundSliderValue(float value) {
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->SetSFXVolume(value);
  if (const auto& record = GameDataAccessor::gameData) record->sfxVolume = value;
  if (sound) sound->LoadVolumeSettings();
  // Writing the file here would repeat it at every step of a drag.
  saveDue_ = true;
}

void SettingPanel::SetVibrationPreset(float) {}

void SettingPanel::LinkOpener(const std::string& link) { engine::Application::OpenURL(link); }

void SettingPanel::PopInOutAnimation(float value) {
  engine::Transform* popup = settingPopUp.get();
  if (!popup) return;
  // A quick close can come while the opening still runs; without this, two tweens would pull the
  // scale to different ends.
  engine::Tweens::KillTweensOf(popup);
  engine::Tweens::ScaleLocal(popup, value, popDuration);
}

void SettingPanel::InitSliderValues(float sfx, float music) {
  if (sfxSlider) sfxSlider->set_value(sfx);
  if (musicSlider) musicSlider->set_value(music);
}

// Notifying here would run the slider handlers, and merely showing the panel would mark a save as
// due. Without a record the sliders stay as they are.
void SettingPanel::ShowSavedVolumes() {
  const auto& record = GameDataAccessor::gameData;
  if (!record) return;
  if (sfxSlider) sfxSlider->SetValueWithoutNotify(record->sfxVolume);
  if (musicSlider) musicSlider->SetValueWithoutNotify(record->musicVolume);
}

void SettingPanel::OnEnable() {
  ShowSavedVolumes();
  // A link the settings leave empty (or that is not a web page) is offered greyed out.
  const std::pair<engine::Button*, std::string GlobalSettings::*> links[] = {
      {privacyPolicy.get(), &GlobalSettings::privacyPolicyLink},
      {termsConditionBtn.get(), &GlobalSettings::termsAndConditionLink},
      {customerSupport.get(), &GlobalSettings::customerSupportLink},
  };
  // Checked at every showing, so links that have changed since the last one count.
  for (const auto& [button, field] : links)
    if (button) button->interactable = engine::Application::IsOpenableURL(Link(field, false));
  // Scale 1 is the popup fully open and 0 closed; disabling runs the same animation towards 0.
  PopInOutAnimation(1.f);
  DepthOfField(true);
}

void SettingPanel::OnDisable() {
  // A volume changed in the panel's last frame is still written.
  if (saveDue_) SaveVolumes();
  PopInOutAnimation(0.f);
  DepthOfField(false);
}

void SettingPanel::LateUpdate() {
  // A drag reports every step: the file is written once it is let go, and at most once a frame.
  const bool dragging = (sfxSlider && sfxSlider->isPressed()) || (musicSlider && musicSlider->isPressed());
  // Holding either slider puts off the write, even when the change came from the other.
  if (saveDue_ && !dragging) SaveVolumes();
}

void SettingPanel::SaveVolumes() {
  // Cleared before the checks, so a missing record or accessor does not bring a new attempt every
  // frame; the next volume change sets it again.
  saveDue_ = false;
  if (!GameDataAccessor::gameData) return;
  if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
}
