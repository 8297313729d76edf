/*
 * Covers sound from the AudioSource component down to the backends, plus the synthesiser that
 * makes the clips. Fixture tests run on the silent backend, whose clock moves only with Step, so
 * lengths can be checked to the frame. The device tests build the system or the mixer under a
 * chosen SDL driver, and the mixer test has to wait in real time. Voices are numbered as sources
 * open them, which is why the tests ask the backend about voice 0 and voice 1.
 */
#include <SDL.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
// One tone fills the whole clip, so the clip is never silent in the middle, and its peak is scaled
// to half of full range.
std::shared_ptr<AudioClip> Beep(float seconds, const char* name = "beep") {
  Synth s(seconds);
  s.Add(Tone{.duration = seconds, .frequency = 660});
  return s.ToClip(name, 0.5f);
}

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. had_
  // keeps a variable that was set but empty apart from one that was not set.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class AudioTest : public RunTest {
 protected:
  AudioSource* source = nullptr;
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
    // The first source in the run, so it owns voice 0.
    source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  }
  // The cast is to a reference, so it throws if another backend is in use.
  SilentAudioBackend& silent() { return dynamic_cast<SilentAudioBackend&>(Run::Get<AudioSystem>().backend()); }
};
}  // namespace

TEST_F(AudioTest, HeadlessUsesTheSilentBackendQuietly) {
  EXPECT_STREQ(Run::Get<AudioSystem>().backend().name(), "silent");
  EXPECT_FALSE(Run::Get<AudioSystem>().audible());
  EXPECT_EQ(log->Count(LogType::Info), 0);
}

TEST_F(AudioTest, ClipsEndAfterTheirLengthLoopsDoNotAndPauseHolds) {
  EXPECT_FALSE(source->playOnAwake);
  source->set_clip(Beep(0.25f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 15/64 s is about 0.234 s, just short of the 0.25 s clip.
  Step(15);
  EXPECT_TRUE(source->isPlaying());
  Step(1);  // 16 frames of 1/64 s: the clip's length
  EXPECT_FALSE(source->isPlaying());

  source->set_loop(true);
  source->Play();
  Time::set_timeScale(0);  // sound goes on while the game is paused
  // 100 frames are about 1.56 s, over six times the clip's length, so only looping can keep it
  // playing.
  Step(100);
  EXPECT_TRUE(source->isPlaying());
  Time::set_timeScale(1);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  const int voice = 0;
  const double held = silent().position(voice);
  Step(10);
  EXPECT_EQ(silent().position(voice), held);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->set_clip(Beep(1.f, "other"));  // a new clip stops the old one
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  // Play without a clip must be harmless and leave the source stopped.
  source->set_clip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAtTheSourceVolumeAndLeaveTheClipAlone) {
  auto shot = Beep(0.125f, "shot");
  source->set_volume(0.5f);
  source->PlayOneShot(shot, 0.5f);
  source->PlayOneShot(shot);
  // One-shots count separately from the source's own clip, so isPlaying stays false while two of
  // them sound.
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Run::Get<AudioSystem>().backend().OneShotsPlaying(0), 2);
  const auto& history = silent().oneShotHistory();
  ASSERT_EQ(history.size(), 2u);
  // Source volume 0.5 times the shot's own scale 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(history[0].volumeScale * history[0].voiceVolume, 0.25f);
  EXPECT_EQ(history[1].clip, shot);
  // Eight frames make exactly 0.125 s, but that is 5512.5 samples at 44100 per second, so a ninth
  // covers the rounding.
  Step(9);  // 0.125 s and a fraction of a sample
  EXPECT_EQ(Run::Get<AudioSystem>().backend().OneShotsPlaying(0), 0);

  // Volumes are clamped to 0..1 and NaN becomes 0; the backend voice must show the same value at
  // once.
  const float volumes[][2] = {{-1, 0}, {2, 1}, {0.3f, 0.3f}, {std::nanf(""), 0}};
  for (auto& v : volumes) {
    source->set_volume(v[0]);
    EXPECT_EQ(source->volume(), v[1]);
    EXPECT_EQ(silent().volume(0), v[1]);
  }
}

TEST_F(AudioTest, DisabledAndDestroyedSources) {
  source->set_clip(Beep(1.f));
  source->set_loop(true);
  source->Play();
  source->set_enabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(log->Has(LogType::Warning, "Can not play a disabled audio source"));
  EXPECT_FALSE(source->isPlaying());
  source->set_enabled(true);

  auto* awake = GameObject::Create("awake");
  // Inactive while it is set up, so that playOnAwake and the clip are in place when activation
  // starts it.
  awake->SetActive(false);
  auto* auto_ = awake->AddComponent<AudioSource>();
  auto_->playOnAwake = true;
  auto_->set_clip(Beep(1.f));
  awake->SetActive(true);
  EXPECT_TRUE(auto_->isPlaying());
  auto_->PlayOneShot(Beep(1.f));
  EXPECT_EQ(Run::Get<AudioSystem>().backend().OneShotsPlaying(1), 1);
  Destroy(awake);
  // The one-shot lasts 1 s, so its absence after a single frame shows that destroying the source
  // stopped it.
  Step();
  EXPECT_EQ(Run::Get<AudioSystem>().backend().OneShotsPlaying(1), 0);
}

TEST(AudioDeviceTest, StartUpPicksTheDeviceOrFallsBackWithOneInfoLine) {
  // The reset drops any existing audio system, so the next Get builds one and picks its backend
  // under the settings made here. The variable and the log capture must therefore be in place
  // before that first Get.
  Run::Reset();
  Application::SetHeadless(false);
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing_support::LogCapture log;
    EXPECT_STREQ(Run::Get<AudioSystem>().backend().name(), "silent");
    EXPECT_EQ(log.Count(LogType::Info), 1);
  }
  Run::Reset();
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    EXPECT_STREQ(Run::Get<AudioSystem>().backend().name(), "SDL_mixer");
    EXPECT_TRUE(Run::Get<AudioSystem>().audible());
  }
  Run::Reset();
  // Back to headless for the tests that run after this one.
  Application::SetHeadless(true);
}

TEST(AudioDeviceTest, MixerVoicesPlayPauseStopAndOneShots) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string why;
  // Open gives null on failure and puts the reason in why.
  auto mixer = MixerAudioBackend::Open(&why);
  ASSERT_TRUE(mixer) << why;
  auto clip = Beep(0.05f);
  auto looped = Beep(0.5f, "loop");
  std::vector<int> voices;
  for (int i = 0; i < 12; ++i) voices.push_back(mixer->OpenVoice());  // more than the first channel set
  const int a = voices[0], b = voices[11];
  mixer->SetVolume(b, 0.5f);
  mixer->Play(b, looped, true);
  mixer->Play(a, clip, false);
  mixer->PlayOneShot(a, clip, 0.5f);
  EXPECT_TRUE(mixer->IsPlaying(a));
  EXPECT_EQ(mixer->OneShotsPlaying(a), 1);
  mixer->Pause(b);
  EXPECT_TRUE(mixer->IsPaused(b));
  EXPECT_FALSE(mixer->IsPlaying(b));
  mixer->Resume(b);
  EXPECT_TRUE(mixer->IsPlaying(b));
  // The device mixes in real time: the short clip ends within moments, the loop does not.
  for (int waited = 0; waited < 3000 && (mixer->IsPlaying(a) || mixer->OneShotsPlaying(a) > 0); waited += 10)
    SDL_Delay(10);
  EXPECT_FALSE(mixer->IsPlaying(a));
  EXPECT_EQ(mixer->OneShotsPlaying(a), 0);
  EXPECT_TRUE(mixer->IsPlaying(b));
  mixer->Stop(b);
  EXPECT_FALSE(mixer->IsPlaying(b));
  mixer->Play(b, looped, true);
  // Gives up the test's own reference; the voice is still looping, so only the clip's release can
  // stop it.
  looped.reset();
  mixer->Advance(0);  // a freed clip is released, and what played it stops
  EXPECT_FALSE(mixer->IsPlaying(b));
  // A closed voice can still be asked about and reports that it is not playing.
  mixer->CloseVoice(a);
  EXPECT_FALSE(mixer->IsPlaying(a));
}

TEST(SynthTest, NotesAreEnvelopedNormalisedAndLoopsWrap) {
  Synth s(0.5f);
  s.Add(Tone{.start = 0.1f, .duration = 0.2f, .frequency = 440, .wave = Waveform::Square, .duty = 0.3f});
  s.Add(NoiseBurst{.start = 0.35f, .duration = 0.05f, .highPass = 1500});
  auto clip = s.ToClip("mix", 0.5f);
  EXPECT_EQ(clip->sampleCount(), 22050u);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  int peak = 0;
  for (auto v : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // Half of 32767 is about 16384, with 2 left for rounding.
  EXPECT_NEAR(peak, 16384, 2);
  EXPECT_EQ(clip->samples()[100], 0);    // before the note
  EXPECT_EQ(clip->samples()[22000], 0);  // after the burst

  // The note runs from 0.45 to 0.55 s in a 0.5 s loop, so its last 0.05 s wraps to the start.
  // Sample 441 is 0.01 s in, inside that tail.
  Synth loop(0.5f, true);
  loop.Add(Tone{.start = 0.45f, .duration = 0.1f, .frequency = 220});
  EXPECT_NE(loop.mix()[441], 0.f);  // the note's tail sounds at the loop's start
  // An empty mix has peak 0, which normalising must not divide by.
  EXPECT_EQ(Synth(0.5f).Render(0.8f)->at(10), 0);  // silence stays silent

  // The level is zero at both ends of a note, so it neither starts nor stops with a jump.
  EXPECT_EQ(Envelope{}.At(0, 1), 0.f);
  EXPECT_EQ(Envelope{}.At(1, 1), 0.f);
  // At 0.2 s the attack is over and one decay time has passed, so the part above sustain has
  // shrunk by e: 0.5 + 0.5 x 0.368 = 0.684.
  EXPECT_FLOAT_EQ((Envelope{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f}.At(0.2f, 1)), 0.5f + 0.5f * std::exp(-1.f));
}
