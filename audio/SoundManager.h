#pragma once
#include <memory>
#include <vector>

#include "audio/SoundClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

// The game's one sound player: music that changes with a fade through silence, effects as
// overlapping one-shots, and footsteps that never play the same clip twice in a row. It lives
// in the start-up scene, survives every scene load, and takes its volumes from the save record.
class SoundManager : public engine::Behaviour {
 public:
  SoundManager() = default;

  // The two players; made at the first frame when the scene did not set them.
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> sfxSource;
  std::shared_ptr<SoundClips> soundClips;
  // Volume change per second of a fade.
  float fadeSpeed = 1.f;
  float masterVolume = 1.f;
  // Taken from the save record by LoadVolumeSettings.
  float musicVolume = 1.f;
  float sfxVolume = 1.f;

  // The one service, or none (callers treat none as "no sound").
  static SoundManager* Instance();

  // The music clip last asked for.
  std::shared_ptr<engine::AudioClip> currentMusic;
  // The running fade, if any.
  engine::Coroutine fadeCoroutine;
  // footstep1..footstep4 in order, empty entries kept; empty without a clip asset.
  std::vector<std::shared_ptr<engine::AudioClip>> footstepClips;
  int lastFootstepIndex = -1;

  // Reads the music and effects volumes from the save record and applies them to both players
  // at once. Runs at the first frame; the start-up sequence calls it again once the first-run
  // defaults are written, and the settings call it after each volume change is saved.
  void LoadVolumeSettings();

  // Both players' volumes become volume (the masterVolume field stays).
  void SetMasterVolume(float volume);
  // The player's volume only; the service's own volume fields stay.
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);

  void PlayButtonClickSound();
  void PlayWinSound();
  void PlayLoseSound();
  void PlayServeStartSound();
  void PlayRacketHit();
  void PlaySFXBall();
  // A one-shot at masterVolume x sfxVolume x volumeMultiplier; a missing clip plays nothing.
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volumeMultiplier);

  void PlayFootstep(int index, float volumeMultiplier);
  void PlayRandomFootstep(float volumeMultiplier);
  void PlaySequentialFootstep(float volumeMultiplier);

  void PlayMainMenuMusic(bool fadeIn);
  void PlayGameplayMusic(bool fadeIn);
  // Nothing when this clip already plays; else switches to it, with or without a fade.
  void PlayMusic(const std::shared_ptr<engine::AudioClip>& musicClip, bool fadeIn);
  void StopMusic(bool fadeOut);
  void PauseMusic();
  void ResumeMusic();
  bool IsMusicPlaying() const;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnValidate() override;
  void OnDestroy() override;

 private:
  void InitializeSoundManager();
  void InitializeFootstepClips();
  void SaveVolumeSettings();
  // Makes the players that are missing.
  void EnsureSources();
  void StopFade();
  void Remember(engine::Coroutine fade);
  float FadeRate() const;
  engine::Routine FadeMusicTrack(std::shared_ptr<engine::AudioClip> newClip);
  engine::Routine FadeOutMusic();

  bool duplicate_ = false;
};
