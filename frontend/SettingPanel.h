#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "frontend/SelectionColor.h"
#include "frontend/SelectionImages.h"

// The menu's settings: the effects and music volumes (heard at once and saved), the picture
// quality buttons, the web links (greyed out while the settings give none), and the vibration
// and sensitivity sliders, which do nothing yet. Its popup scales in when the panel is shown and out when it is hidden, with the stadium
// behind it blurred while it is shown.
class SettingPanel : public engine::Behaviour {
 public:
  SettingPanel() = default;

  // The popup whose scale is animated.
  engine::Ref<engine::Transform> settingPopUp;
  engine::Ref<engine::Button> privacyPolicy;
  engine::Ref<engine::Button> termsConditionBtn;
  engine::Ref<engine::Button> customerSupport;
  // 0..1.
  engine::Ref<engine::Slider> sfxSlider;
  engine::Ref<engine::Slider> musicSlider;
  // Nothing is bound to it.
  engine::Ref<engine::Slider> sensitivitySlider;
  // Bound to a handler that does nothing.
  engine::Ref<engine::Slider> vibrationSlider;
  // Quality levels 0, 1 and 2.
  engine::Ref<engine::Button> lowBtn;
  engine::Ref<engine::Button> mediumBtn;
  engine::Ref<engine::Button> highBtn;
  // The quality buttons' pictures; the index is the quality level.
  std::vector<SelectionImages> btnImgs;
  SelectionColor selectedColor;
  SelectionColor unselectedColor;
  // Seconds the popup takes to scale in or out.
  float popDuration = 0.5f;

  void AddListenersToButtons();
  // Colours button k as selected when k is selected, else as unselected; a level without a
  // button selects none.
  void UpdateButtonSelection(int selected);
  // Applies the volume at once and keeps it in the save record; the file is written at the end
  // of the frame, or when the slider is let go while it is dragged.
  void SetMusicSliderValue(float value);
  void SetSoundSliderValue(float value);
  void SetVibrationPreset(float value);
  // Opens the link in the browser; empty links and links that are not http or https are refused.
  void LinkOpener(const std::string& link);
  // Scales the popup to value.
  void PopInOutAnimation(float value);
  // Levels 0 to 2 take effect at once; any index updates the highlight.
  void QualitySetting(int index);
  // Moves both sliders, which applies and saves the volumes as a player's move would.
  void InitSliderValues(float sfx, float music);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The sliders show the saved volumes; nothing is applied or saved by it.
  void ShowSavedVolumes();
  void SaveVolumes();
  bool saveDue_ = false;
};
