#include <filesystem>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "data/GameDataAccessor.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
std::shared_ptr<AudioClip> Clip(const char* name, float seconds = 1.f) {
  Synth s(seconds);
  s.Add(Tone{.duration = seconds, .frequency = 330});
  return s.ToClip(name, 0.5f);
}

std::shared_ptr<SoundClips> FullClips() {
  auto c = std::make_shared<SoundClips>();
  SFXClips& s = c->sfxClips;
  s.buttonClick = Clip("click", 0.1f);
  s.winSound = Clip("win", 0.1f);
  s.loseSound = Clip("lose", 0.1f);
  s.ballImpressionSound = Clip("ball", 0.1f);
  s.racketHitSound = Clip("racket", 0.1f);
  s.matchStartSound = Clip("whistle", 0.1f);
  s.footstep1 = Clip("step1", 0.1f);
  s.footstep2 = Clip("step2", 0.1f);
  s.footstep3 = Clip("step3", 0.1f);
  s.footstep4 = Clip("step4", 0.1f);
  c->musicClips.mainMenuMusic = Clip("menu", 2.f);
  c->musicClips.gamePlayMusic = Clip("game", 2.f);
  return c;
}

class SoundManagerTest : public RunTest {
 protected:
  SoundManager* sound = nullptr;
  std::shared_ptr<AudioClip> menu, game;

  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
    GameDataAccessor::gameData = std::make_shared<GameData>();
    GameDataAccessor::gameData->musicVolume = 1;  // as after the first-run defaults
    GameDataAccessor::gameData->sfxVolume = 1;
  }
  // A service as the start-up scene makes it, after its first frame.
  SoundManager* Make(std::shared_ptr<SoundClips> clips) {
    sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    sound->soundClips = std::move(clips);
    if (sound->soundClips) {
      menu = sound->soundClips->musicClips.mainMenuMusic;
      game = sound->soundClips->musicClips.gamePlayMusic;
    }
    Step();
    return sound;
  }
  SilentAudioBackend& silent() { return dynamic_cast<SilentAudioBackend&>(Run::Get<AudioSystem>().backend()); }
  // The effective volume (source volume x factor) of the last one-shot, and its clip's name.
  std::pair<std::string, float> LastShot() {
    const auto& h = silent().oneShotHistory();
    if (h.empty()) return {"", -1};
    return {h.back().clip->name(), h.back().voiceVolume * h.back().volumeScale};
  }
  float MusicVolume() const { return sound->musicSource->volume(); }
};
}  // namespace

TEST_F(SoundManagerTest, FadeToANewTrackFrameByFrame) {
  Make(FullClips());
  sound->PlayMusic(menu, false);
  Step();
  ASSERT_FLOAT_EQ(MusicVolume(), 1.f);
  sound->PlayMusic(game, true);
  EXPECT_EQ(sound->currentMusic, game);
  // Row k is the state k frames after the call (row 0: the call's own first step).
  // Down 1/64 per frame to 0 at row 63, the switch one frame later with the first step up,
  // full volume at row 127, and the fade forgotten at row 128.
  for (int k = 0; k <= 130; ++k) {
    if (k > 0) Step();
    SCOPED_TRACE("row " + std::to_string(k));
    const float expected = k <= 63 ? (63.f - k) / 64.f : std::min(1.f, (k - 63.f) / 64.f);
    ASSERT_FLOAT_EQ(MusicVolume(), expected);
    ASSERT_EQ(sound->musicSource->clip(), k >= 64 ? game : menu);
    ASSERT_TRUE(sound->musicSource->isPlaying());
    ASSERT_EQ(sound->fadeCoroutine.running(), k < 128);
  }
}

TEST_F(SoundManagerTest, FadeEdgeCases) {
  Make(FullClips());
  // Asking for the music already playing does nothing, even with a fade.
  sound->PlayMainMenuMusic(false);
  Step(10);
  const double at = silent().position(0);
  sound->PlayMainMenuMusic(true);
  EXPECT_FALSE(sound->fadeCoroutine.running());
  EXPECT_EQ(silent().position(0), at);
  // A volume set while PlayMusic did nothing stays.
  sound->SetMusicVolume(0.6f);
  Step(5);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.6f);

  // Stop with fade: both lines, down at the fade rate, then stopped with the volume left at 0.
  sound->StopMusic(true);
  EXPECT_TRUE(log->Has(LogType::Info, "Stopping music with fade out..."));
  EXPECT_TRUE(log->Has(LogType::Info, "Fading out music..."));
  Step(38);  // 0.6 - 39/64 < 0
  EXPECT_EQ(MusicVolume(), 0.f);
  EXPECT_TRUE(sound->musicSource->isPlaying());
  Step();
  EXPECT_FALSE(sound->musicSource->isPlaying());
  EXPECT_EQ(sound->currentMusic, nullptr);
  EXPECT_FALSE(sound->fadeCoroutine.running());

  // The same clip after a stop starts again; from silence the new clip starts at 0 and rises.
  sound->PlayMainMenuMusic(true);
  EXPECT_TRUE(sound->musicSource->isPlaying());
  EXPECT_FLOAT_EQ(MusicVolume(), 1.f / 64.f);
  // A volume set just after a fade starts is overwritten at its next step.
  sound->SetMusicVolume(0.9f);
  Step();
  EXPECT_FLOAT_EQ(MusicVolume(), 2.f / 64.f);
  // A paused game holds the fade where it stands.
  Time::set_timeScale(0);
  Step(20);
  EXPECT_FLOAT_EQ(MusicVolume(), 2.f / 64.f);
  Time::set_timeScale(1);
  // The target is read at each check: a reload during the fade moves it at once.
  GameDataAccessor::gameData->musicVolume = 0.25f;
  sound->LoadVolumeSettings();
  Step(30);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.25f);
  EXPECT_FALSE(sound->fadeCoroutine.running());

  // With music x master at 0 the clip plays silent and the fade ends at once.
  sound->StopMusic(false);
  sound->musicVolume = 0;
  sound->PlayGameplayMusic(true);
  EXPECT_TRUE(sound->musicSource->isPlaying());
  EXPECT_EQ(MusicVolume(), 0.f);
  EXPECT_FALSE(sound->fadeCoroutine.running());

  // A stop without fade also ends a running fade, so the music cannot come back after it.
  sound->musicVolume = 1;
  sound->PlayMainMenuMusic(true);
  sound->StopMusic(false);
  Step(200);
  EXPECT_FALSE(sound->musicSource->isPlaying());

  // A fade speed of 0 from data still moves (slowly) instead of never ending.
  sound->fadeSpeed = 0;
  sound->PlayMainMenuMusic(true);
  Step(64);
  EXPECT_GT(MusicVolume(), 0.f);
  EXPECT_LT(MusicVolume(), 0.02f);
}

TEST_F(SoundManagerTest, FootstepsNeverRepeatAndWarnAsTheyShould) {
  Make(FullClips());
  ASSERT_EQ(sound->footstepClips.size(), 4u);
  Random::InitState(1234);
  int previous = -1, counts[4] = {0, 0, 0, 0};
  for (int i = 0; i < 1000; ++i) {
    sound->PlayRandomFootstep(1);
    ASSERT_NE(sound->lastFootstepIndex, previous) << "draw " << i;
    previous = sound->lastFootstepIndex;
    ++counts[previous];
    ASSERT_EQ(LastShot().first, "step" + std::to_string(previous + 1));
  }
  for (int c : counts) EXPECT_GT(c, 200);

  sound->lastFootstepIndex = -1;
  for (int expected : {0, 1, 2, 3, 0}) {
    sound->PlaySequentialFootstep(1);
    EXPECT_EQ(sound->lastFootstepIndex, expected);
  }

  sound->PlayFootstep(4, 1);
  EXPECT_TRUE(log->Has(LogType::Warning, "Footstep index 4 is out of range (0-3)!"));
  sound->PlayFootstep(-1, 1);
  EXPECT_TRUE(log->Has(LogType::Warning, "Footstep index -1 is out of range (0-3)!"));
  sound->footstepClips[2] = nullptr;
  sound->PlayFootstep(2, 1);
  EXPECT_TRUE(log->Has(LogType::Warning, "Footstep sound 3 is missing in SoundClips!"));

  sound->footstepClips = {sound->soundClips->sfxClips.footstep1};
  sound->PlayRandomFootstep(1);
  sound->PlayRandomFootstep(1);
  EXPECT_EQ(sound->lastFootstepIndex, 0);  // one clip repeats

  sound->footstepClips.clear();
  log->Clear();
  sound->PlayRandomFootstep(1);
  sound->PlaySequentialFootstep(1);
  sound->PlayFootstep(0, 1);
  EXPECT_EQ(log->Count("Footstep clips are not initialized!"), 3);
}

TEST_F(SoundManagerTest, MissingClipWarnings) {
  struct Case {
    std::function<void(SoundManager*)> play;
    std::function<void(SoundClips&)> remove;
    const char* warning;  // nullptr: silent
  };
  const std::vector<Case> cases = {
      {[](SoundManager* s) { s->PlayButtonClickSound(); }, [](SoundClips& c) { c.sfxClips.buttonClick = nullptr; },
       "Button click sound is missing in SoundClips!"},
      {[](SoundManager* s) { s->PlayWinSound(); }, [](SoundClips& c) { c.sfxClips.winSound = nullptr; },
       "Win sound is missing in SoundClips!"},
      {[](SoundManager* s) { s->PlayLoseSound(); }, [](SoundClips& c) { c.sfxClips.loseSound = nullptr; },
       "Lose sound is missing in SoundClips!"},
      {[](SoundManager* s) { s->PlayServeStartSound(); }, [](SoundClips& c) { c.sfxClips.matchStartSound = nullptr; },
       "Serve start sound is missing in SoundClips!"},
      {[](SoundManager* s) { s->PlayRacketHit(); }, [](SoundClips& c) { c.sfxClips.racketHitSound = nullptr; },
       "Racket hit sound is missing in SoundClips!"},
      {[](SoundManager* s) { s->PlayMainMenuMusic(true); },
       [](SoundClips& c) { c.musicClips.mainMenuMusic = nullptr; }, "Main menu music is missing in SoundClips!"},
      {[](SoundManager* s) { s->PlayGameplayMusic(true); },
       [](SoundClips& c) { c.musicClips.gamePlayMusic = nullptr; }, "Gameplay music is missing in SoundClips!"},
      {[](SoundManager* s) { s->PlaySFXBall(); }, [](SoundClips& c) { c.sfxClips.ballImpressionSound = nullptr; },
       nullptr},
      {[](SoundManager* s) { s->PlaySFX(nullptr, 1); }, [](SoundClips&) {}, nullptr},
  };
  for (const bool noAsset : {false, true}) {
    for (const auto& c : cases) {
      if (sound) DestroyImmediate(sound->gameObject());
      auto clips = FullClips();
      c.remove(*clips);
      Make(noAsset ? nullptr : clips);
      log->Clear();
      const size_t shots = silent().oneShotHistory().size();
      c.play(sound);
      const std::string what = c.warning ? c.warning : "silence";
      SCOPED_TRACE(what + (noAsset ? " without the asset" : " without the clip"));
      EXPECT_EQ(silent().oneShotHistory().size(), shots);
      EXPECT_FALSE(sound->musicSource->isPlaying());
      if (c.warning) {
        EXPECT_EQ(log->Count(LogType::Warning), 1);
        EXPECT_TRUE(log->Has(LogType::Warning, c.warning));
      } else {
        EXPECT_EQ(log->Count(LogType::Warning), 0);
      }
    }
  }
}

TEST_F(SoundManagerTest, EffectVolumesAndTheFirstRunReload) {
  // A first launch: the record still holds the new-record volumes of 0.
  GameDataAccessor::gameData->musicVolume = 0;
  GameDataAccessor::gameData->sfxVolume = 0;
  Make(FullClips());
  sound->masterVolume = 0.8f;
  sound->PlayButtonClickSound();
  EXPECT_EQ(LastShot().second, 0.f);

  // The start-up sequence writes the first-run defaults and reloads: every effect is heard at once.
  GameDataAccessor::gameData->musicVolume = 1;
  GameDataAccessor::gameData->sfxVolume = 0.5f;
  sound->LoadVolumeSettings();
  EXPECT_FLOAT_EQ(sound->musicSource->volume(), 1.f);
  EXPECT_FLOAT_EQ(sound->sfxSource->volume(), 0.5f);
  struct Case {
    std::function<void()> play;
    const char* clip;
    float effective;  // the effects player's 0.5 times the one-shot's factor
  };
  const std::vector<Case> cases = {
      {[&] { sound->PlayButtonClickSound(); }, "click", 0.5f * 0.8f * 0.5f},
      {[&] { sound->PlayWinSound(); }, "win", 0.5f * 0.8f * 0.5f},
      {[&] { sound->PlayLoseSound(); }, "lose", 0.5f * 0.8f * 0.5f},
      {[&] { sound->PlayServeStartSound(); }, "whistle", 0.5f * 0.8f * 0.5f},
      {[&] { sound->PlaySFX(sound->soundClips->sfxClips.winSound, 0.5f); }, "win", 0.5f * 0.8f * 0.5f * 0.5f},
      {[&] { sound->PlayRacketHit(); }, "racket", 0.5f},
      {[&] { sound->PlaySFXBall(); }, "ball", 0.5f},
      {[&] { sound->PlayFootstep(1, 0.5f); }, "step2", 0.5f * 0.8f * 0.5f * 0.5f},
  };
  for (const auto& c : cases) {
    c.play();
    EXPECT_EQ(LastShot().first, c.clip);
    EXPECT_FLOAT_EQ(LastShot().second, c.effective) << c.clip;
  }

  // Untrusted record values are kept within 0..1; without a record the fields stay.
  GameDataAccessor::gameData->musicVolume = std::nanf("");
  GameDataAccessor::gameData->sfxVolume = 5;
  sound->LoadVolumeSettings();
  EXPECT_EQ(sound->musicVolume, 0.f);
  EXPECT_EQ(sound->sfxVolume, 1.f);
  GameDataAccessor::gameData.reset();
  sound->LoadVolumeSettings();
  EXPECT_EQ(sound->sfxVolume, 1.f);
  EXPECT_EQ(log->Count(LogType::Warning), 1);

  // The master setter moves both players and leaves the field alone.
  sound->SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(sound->musicSource->volume(), 0.3f);
  EXPECT_FLOAT_EQ(sound->sfxSource->volume(), 0.3f);
  EXPECT_FLOAT_EQ(sound->masterVolume, 0.8f);
}

TEST_F(SoundManagerTest, OneServiceSurvivesLoadsAndQuitWritesNothing) {
  Make(FullClips());
  EXPECT_EQ(SoundManager::Instance(), sound);
  auto* copy = GameObject::Create("Copy")->AddComponent<SoundManager>();
  (void)copy;
  Step();
  EXPECT_EQ(GameObject::Find("Copy"), nullptr);
  EXPECT_EQ(SoundManager::Instance(), sound);
  SceneManager::Register("Other", [] { GameObject::Create("Thing"); });
  SceneManager::LoadSceneNow("Other");
  ASSERT_EQ(SoundManager::Instance(), sound);

  GameDataAccessor::gameData->musicVolume = 0.4f;
  GameDataAccessor::gameData->sfxVolume = 0.7f;
  sound->OnApplicationQuit();
  EXPECT_FLOAT_EQ(sound->musicSource->volume(), 0.4f);
  EXPECT_FLOAT_EQ(sound->sfxSource->volume(), 0.7f);
  Loop::Shutdown();
  EXPECT_FALSE(std::filesystem::exists(TempDir() / "GameData.json"));
}

TEST_F(SoundManagerTest, StartupSceneHoldsTheServiceWithEveryClip) {
  GameDataAccessor::gameData.reset();
  SceneManager::LoadSceneNow(content::kStartupScene);
  Step();
  SoundManager* s = SoundManager::Instance();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->soundClips);
  const SFXClips& sfx = s->soundClips->sfxClips;
  for (const auto& clip : {sfx.buttonClick, sfx.winSound, sfx.loseSound, sfx.ballImpressionSound, sfx.racketHitSound,
                           sfx.matchStartSound, sfx.footstep1, sfx.footstep2, sfx.footstep3, sfx.footstep4}) {
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 1.f);
  }
  EXPECT_NEAR(s->soundClips->musicClips.mainMenuMusic->length(), 40.f, 0.01f);
  EXPECT_NEAR(s->soundClips->musicClips.gamePlayMusic->length(), 64 * 60.f / 124.f, 0.01f);
  EXPECT_EQ(s->footstepClips.size(), 4u);
  EXPECT_EQ(s->soundClips, Resources::Load<SoundClips>("SoundClips"));  // made once per run
  s->PlayMainMenuMusic(true);
  EXPECT_TRUE(s->IsMusicPlaying());
}

TEST_F(SoundManagerTest, PlaysThroughTheAudioDevice) {
  Application::SetHeadless(false);  // tests run with SDL's dummy audio driver: no sound card needed
  SceneManager::LoadSceneNow(content::kStartupScene);
  Step();
  ASSERT_STREQ(Run::Get<AudioSystem>().backend().name(), "SDL_mixer");
  SoundManager* s = SoundManager::Instance();
  ASSERT_NE(s, nullptr);
  s->PlayMainMenuMusic(true);
  s->PlayButtonClickSound();
  s->PlayRacketHit();
  s->PlaySFXBall();
  for (int i = 0; i < 6; ++i) s->PlayRandomFootstep(1);
  Step(10);
  EXPECT_TRUE(s->IsMusicPlaying());
  s->PlayGameplayMusic(true);
  Step(80);
  EXPECT_EQ(s->musicSource->clip(), s->soundClips->musicClips.gamePlayMusic);
  EXPECT_TRUE(s->IsMusicPlaying());
  Run::Reset();
  Application::SetHeadless(true);
}
