#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class FirebaseInitializer;
class LoadingPanel;

// The sound service as the splash reaches it; the start-up scene ties in the real one.
class SplashSound {
 public:
  virtual ~SplashSound() = default;
  // Reads the volumes from the save record again (they were just written on a first run).
  virtual void LoadVolumeSettings() = 0;
  virtual void PlayMainMenuMusic(bool fadeIn) = 0;
  virtual void SetSourceVolumes(float sfxVolume, float musicVolume) = 0;
};

// Runs the start-up scene's timed sequence: wakes the online start-up and the ad manager,
// shows the maker's logo, writes the first-run defaults, builds the profile and starts the
// menu music. The version gate later enables its loading bar.
class SplashManager : public engine::Behaviour {
 public:
  SplashManager() = default;

  // The last one woken, while it lives.
  static SplashManager* instance();

  engine::Ref<FirebaseInitializer> firebaseInitializer;
  // The ad manager (its object waits inactive in the scene).
  engine::Ref<engine::Behaviour> admobManager;
  engine::Ref<LoadingPanel> loadindPanel;
  // The logo's template; MoravelLogo() makes it and keeps the made object in moravelLogoObject.
  std::shared_ptr<engine::Template> moravelLogo;
  engine::Ref<engine::GameObject> moravelLogoObject;
  std::int32_t initalCoins = 0;
  std::int32_t initalDiamonds = 0;
  std::int32_t unlockLevel = 1;
  bool testMode = false;
  std::string playerName = "Player";
  std::shared_ptr<SplashSound> sound;

  // Test mode hands out currency, so a release build never runs it.
  static bool TestModeAllowed();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void MoravelLogo();
  void PredefineValues();

 private:
  engine::Routine Sequence();
};

// The logo's own component: its animation calls OnStateExit at its end, and the logo goes
// 1.5 s later.
class MoravelLogo : public engine::Behaviour {
 public:
  MoravelLogo() = default;
  void OnStateExit();

 private:
  engine::Routine Hide();
};

// Has no behaviour; it may sit on any object.
class Test : public engine::Behaviour {
 public:
  Test() = default;
};
