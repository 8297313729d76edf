/*
 * Plays the game's music and effects through two audio sources on one object that outlives scene
 * changes. The first instance to wake becomes the shared one; its Start creates missing sources,
 * reads the volumes from the save record and gathers the footstep clips. Effects are one-shots on
 * the effect source, so they can overlap. Music is a single track on the other source, switched at
 * once or by a coroutine that moves the volume a little each frame. At most one fade is kept, and
 * starting or stopping music ends the old one first, because two would fight over the same volume.
 */
#include "audio/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {
engine::Ref<SoundManager> g_instance;
// Exists for its initializer, which registers the callback when the program loads. Clearing the
// reference on a reset lets the first Awake afterwards claim the place.
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });

// A fade speed of zero or less from data would never end a fade, and the music never switch.
constexpr float kSlowestFade = 0.01f;

// Volumes from the save file are untrusted: kept within 0..1, not-a-number gives silence.
float SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

SoundManager* SoundManager::Instance() { return g_instance.get(); }

void SoundManager::Awake() {
  // A later instance gives way to the first. The flag is needed because Start and
  // OnApplicationQuit may still be called on an object marked for destruction, and they must then
  // do nothing.
  if (SoundManager* other = Instance(); other && other != this) {
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  if (duplicate_) return;
  InitializeSoundManager();
}

void SoundManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the instance that stays.
  if (Instance() == this) g_instance.reset();
}

void SoundManager::InitializeSoundManager() {
  // The sources come first, because LoadVolumeSettings skips a source that doesn't exist yet.
  EnsureSources();
  LoadVolumeSettings();
  InitializeFootstepClips();
}

void SoundManager::EnsureSources() {
  // Creates only what is missing and keeps a source already assigned, so the play methods can call
  // this each time before they use one.
  if (!musicSource) {
    musicSource = gameObject()->AddComponent<engine::AudioSource>();
    musicSource->playOnAwake = false;
    musicSource->set_loop(true);
  }
  if (!sfxSource) {
    sfxSource = gameObject()->AddComponent<engine::AudioSource>();
    sfxSource->playOnAwake = false;
    sfxSource->set_loop(false);
  }
}

void SoundManager::LoadVolumeSettings() {
  if (const auto& record = GameDataAccessor::gameData) {
    musicVolume = SafeVolume(record->musicVolume);
    sfxVolume = SafeVolume(record->sfxVolume);
  } else {
    engine::Log::Warning("There is no save record to read the sound volumes from; they stay as they are.");
  }
  // The order matters: this writes the master volume to both sources, and the two lines below then
  // replace it with each source's own volume.
  SetMasterVolume(masterVolume);
  if (musicSource) musicSource->set_volume(musicVolume);
  if (sfxSource) sfxSource->set_volume(sfxVolume);
}

void SoundManager::InitializeFootstepClips() {
  // Emptied first, so that without a clip asset the list stays empty and the footstep methods warn
  // instead of playing old clips. With an asset it holds four entries, some of which may be null.
  footstepClips.clear();
  if (!soundClips) return;
  const SFXClips& s = soundClips->sfxClips;
  footstepClips = {s.footstep1, s.footstep2, s.footstep3, s.footstep4};
}

void SoundManager::SaveVolumeSettings() {
  const auto& record = GameDataAccessor::gameData;
  if (!record) return;
  if (musicSource) musicSource->set_volume(record->musicVolume);
  if (sfxSource) sfxSource->set_volume(record->sfxVolume);
}

void SoundManager::OnApplicationQuit() {
  if (!duplicate_) SaveVolumeSettings();
}

void SoundManager::OnValidate() {
  SetMasterVolume(masterVolume);
  if (musicSource) musicSource->set_volume(musicVolume);
  if (sfxSource) sfxSource->set_volume(sfxVolume);
}

void SoundManager::SetMasterVolume(float volume) {
  if (musicSource) musicSource->set_volume(volume);
  if (sfxSource) sfxSource->set_volume(volume);
}

void SoundManager::SetMusicVolume(float volume) {
  if (musicSource) musicSource->set_volume(volume);
}

void SoundManager::SetSFXVolume(float volume) {
  if (sfxSource) sfxSource->set_volume(volume);
}

// --- Effects ---------------------------------------------------------------------------------

namespace {
// The named clip of the asset, or none (with the warning) when the asset or the clip is missing.
std::shared_ptr<engine::AudioClip> Named(const std::shared_ptr<SoundClips>& clips,
                                         std::shared_ptr<engine::AudioClip> SFXClips::*member, const char* missing) {
  // The member pointer selects which clip of the asset to return, so one function serves the
  // different effects. A null message means a missing clip is passed over in silence.
  if (clips && clips->sfxClips.*member) return clips->sfxClips.*member;
  if (missing) engine::Log::Warning(missing);
  return nullptr;
}
}  // namespace

void SoundManager::PlayButtonClickSound() {
  if (auto clip = Named(soundClips, &SFXClips::buttonClick, "Button click sound is missing in SoundClips!"))
    PlaySFX(clip, 1.f);
}

void SoundManager::PlayWinSound() {
  if (auto clip = Named(soundClips, &SFXClips::winSound, "Win sound is missing in SoundClips!")) PlaySFX(clip, 1.f);
}

void SoundManager::PlayLoseSound() {
  if (auto clip = Named(soundClips, &SFXClips::loseSound, "Lose sound is missing in SoundClips!")) PlaySFX(clip, 1.f);
}

void SoundManager::PlayServeStartSound() {
  if (auto clip = Named(soundClips, &SFXClips::matchStartSound, "Serve start sound is missing in SoundClips!"))
    PlaySFX(clip, 1.f);
}

void SoundManager::PlayRacketHit() {
  if (auto clip = Named(soundClips, &SFXClips::racketHitSound, "Racket hit sound is missing in SoundClips!")) {
    EnsureSources();
    // Bypasses PlaySFX, so masterVolume and sfxVolume are not multiplied in here; only the
    // source's own volume scales the hit. The ball sound below works the same way.
    sfxSource->PlayOneShot(clip, 1.f);
  }
}

void SoundManager::PlaySFXBall() {
  if (auto clip = Named(soundClips, &SFXClips::ballImpressionSound, nullptr)) {
    EnsureSources();
    sfxSource->PlayOneShot(clip, 1.f);
  }
}

void SoundManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volumeMultiplier) {
  if (!clip) return;
  EnsureSources();
  // The three factors multiply: a master of 0.5, an effect volume of 0.8 and a multiplier of 1
  // pass 0.4.
  sfxSource->PlayOneShot(clip, masterVolume * sfxVolume * volumeMultiplier);
}

// --- Footsteps -------------------------------------------------------------------------------

void SoundManager::PlayFootstep(int index, float volumeMultiplier) {
  if (footstepClips.empty()) {
    engine::Log::Warning("Footstep clips are not initialized!");
    return;
  }
  const int count = static_cast<int>(footstepClips.size());
  if (index < 0 || index >= count) {
    engine::Log::Warning(fmt::format("Footstep index {0} is out of range (0-{1})!", index, count - 1));
    return;
  }
  const auto& clip = footstepClips[static_cast<size_t>(index)];
  if (!clip) {
    // The index counts from 0 and the clip fields from 1, so a missing clip at index 2 is reported
    // as 3, the footstep3 field.
    engine::Log::Warning(fmt::format("Footstep sound {0} is missing in SoundClips!", index + 1));
    return;
  }
  EnsureSources();
  sfxSource->PlayOneShot(clip, masterVolume * sfxVolume * volumeMultiplier);
}

void SoundManager::PlayRandomFootstep(float volumeMultiplier) {
  if (footstepClips.empty()) {
    engine::Log::Warning("Footstep clips are not initialized!");
    return;
  }
  const int count = static_cast<int>(footstepClips.size());
  // Draws again while the result equals the last step, so the same clip isn't chosen twice
  // running. With a single clip the count test ends the loop, which could otherwise never finish.
  int index = engine::Random::Range(0, count);
  while (index == lastFootstepIndex && count > 1) index = engine::Random::Range(0, count);
  lastFootstepIndex = index;
  PlayFootstep(index, volumeMultiplier);
}

void SoundManager::PlaySequentialFootstep(float volumeMultiplier) {
  if (footstepClips.empty()) {
    engine::Log::Warning("Footstep clips are not initialized!");
    return;
  }
  const int count = static_cast<int>(footstepClips.size());
  // Adding count before the second remainder keeps the result in range even for a negative start.
  // With four clips, a last index of 3 wraps to 0, and -1 also gives 0. The random method shares
  // lastFootstepIndex, so the sequence goes on from whichever step was chosen last.
  const int index = ((lastFootstepIndex + 1) % count + count) % count;
  lastFootstepIndex = index;
  PlayFootstep(index, volumeMultiplier);
}

// --- Music -----------------------------------------------------------------------------------

void SoundManager::PlayMainMenuMusic(bool fadeIn) {
  if (!soundClips || !soundClips->musicClips.mainMenuMusic) {
    engine::Log::Warning("Main menu music is missing in SoundClips!");
    return;
  }
  PlayMusic(soundClips->musicClips.mainMenuMusic, fadeIn);
}

void SoundManager::PlayGameplayMusic(bool fadeIn) {
  if (!soundClips || !soundClips->musicClips.gamePlayMusic) {
    engine::Log::Warning("Gameplay music is missing in SoundClips!");
    return;
  }
  PlayMusic(soundClips->musicClips.gamePlayMusic, fadeIn);
}

void SoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& musicClip, bool fadeIn) {
  EnsureSources();
  // Asking again for the track that is already playing leaves it alone, so it neither restarts nor
  // fades anew.
  if (musicClip == currentMusic && musicSource->isPlaying()) return;
  currentMusic = musicClip;
  StopFade();
  if (!fadeIn) {
    musicSource->set_clip(musicClip);
    musicSource->Play();
    return;
  }
  // StartCoroutine runs the routine's first step before it returns, so the handle goes through
  // Remember, which drops it if the fade has already ended.
  Remember(StartCoroutine(FadeMusicTrack(musicClip)));
}

void SoundManager::StopMusic(bool fadeOut) {
  EnsureSources();
  // A fade left running would bring the music back after the stop.
  StopFade();
  if (fadeOut) {
    engine::Log::Info("Stopping music with fade out...");
    Remember(StartCoroutine(FadeOutMusic()));
    return;
  }
  musicSource->Stop();
  // Forgetting the track lets a later PlayMusic with the same clip start it again. A fade-out does
  // this itself once it reaches silence.
  currentMusic = nullptr;
}

void SoundManager::PauseMusic() {
  if (musicSource && musicSource->isPlaying()) musicSource->Pause();
}

void SoundManager::ResumeMusic() {
  if (!musicSource || musicSource->isPlaying() || !musicSource->clip()) return;
  // A paused track goes on from where it was; one that was stopped but still has its clip starts
  // from the beginning.
  if (musicSource->isPaused())
    musicSource->UnPause();
  else
    musicSource->Play();
}

bool SoundManager::IsMusicPlaying() const { return musicSource && musicSource->isPlaying(); }

void SoundManager::StopFade() {
  if (fadeCoroutine.running()) StopCoroutine(fadeCoroutine);
  fadeCoroutine.reset();
}

void SoundManager::Remember(engine::Coroutine fade) {
  // A fade that ended inside its first step (a fade-in to silence) has already cleared itself.
  fadeCoroutine = fade.running() ? fade : engine::Coroutine{};
}

float SoundManager::FadeRate() const {
  // The rate is in volume per second, so at the floor of 0.01 a change from full volume to silence
  // takes 100 s. A fade speed that isn't finite falls back to the floor as well.
  return std::isfinite(fadeSpeed) && fadeSpeed > kSlowestFade ? fadeSpeed : kSlowestFade;
}

engine::Routine SoundManager::FadeMusicTrack(std::shared_ptr<engine::AudioClip> newClip) {
  // The source can be destroyed while the routine waits for a frame, so it is checked again after
  // each wait. The clip is taken by value, which keeps it alive for as long as the routine runs.
  const engine::Ref<engine::AudioSource> source = musicSource;
  if (!source) co_return;
  float v = source->volume();
  // With nothing playing there is nothing to fade out, so the new clip starts silent and only the
  // rise remains.
  if (!source->isPlaying()) {
    v = 0;
    source->set_volume(0);
    source->set_clip(newClip);
    source->Play();
  } else {
    while (v > 0) {
      // The step follows the frame time, so the length of the fade doesn't depend on the frame
      // rate: at a rate of 1, a volume of 0.5 takes half a second. The clip is swapped only once
      // this has reached 0, so the cut isn't heard.
      v = std::max(0.f, v - engine::Time::deltaTime() * FadeRate());
      source->set_volume(v);
      co_await engine::NextFrame();
      if (!source) co_return;
    }
    source->set_clip(newClip);
    source->Play();
  }
  // The target is read at every check, so a volume reload during the fade moves it.
  while (v < musicVolume * masterVolume) {
    // std::min stops the last step at the target: a music volume of 0.6 and a master of 0.5 end at
    // exactly 0.3.
    v = std::min(v + engine::Time::deltaTime() * FadeRate(), musicVolume * masterVolume);
    source->set_volume(v);
    co_await engine::NextFrame();
    if (!source) co_return;
  }
  // The routine clears its own handle at the end, so StopFade finds no finished fade to stop.
  fadeCoroutine.reset();
}

engine::Routine SoundManager::FadeOutMusic() {
  engine::Log::Info("Fading out music...");
  const engine::Ref<engine::AudioSource> source = musicSource;
  if (!source) co_return;
  float v = source->volume();
  while (v > 0) {
    v = std::max(0.f, v - engine::Time::deltaTime() * FadeRate());
    source->set_volume(v);
    co_await engine::NextFrame();
    if (!source) co_return;
  }
  // Reached only at silence. Until then currentMusic still names the track that is fading.
  source->Stop();
  currentMusic = nullptr;
  fadeCoroutine.reset();
}
