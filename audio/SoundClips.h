#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

// The effect clips the sound service plays by name; any may be missing.
struct SFXClips {
  std::shared_ptr<engine::AudioClip> buttonClick;
  std::shared_ptr<engine::AudioClip> winSound;
  std::shared_ptr<engine::AudioClip> loseSound;
  std::shared_ptr<engine::AudioClip> ballImpressionSound;
  std::shared_ptr<engine::AudioClip> racketHitSound;
  std::shared_ptr<engine::AudioClip> matchStartSound;
  std::shared_ptr<engine::AudioClip> footstep1;
  std::shared_ptr<engine::AudioClip> footstep2;
  std::shared_ptr<engine::AudioClip> footstep3;
  std::shared_ptr<engine::AudioClip> footstep4;
};

// The two music tracks; either may be missing.
struct MusicClips {
  std::shared_ptr<engine::AudioClip> mainMenuMusic;
  std::shared_ptr<engine::AudioClip> gamePlayMusic;
};

// The clip asset of the sound service ("SoundClips").
class SoundClips {
 public:
  SoundClips() = default;
  SFXClips sfxClips;
  MusicClips musicClips;
};
