/*
 * Plays an object's sounds through a voice on the run's audio backend. Voice opens that voice when
 * it is needed and sends the volume with it; the other methods act on the voice id, and those that
 * only change a running sound do nothing while no voice is open. Clip, volume and loop stay in the
 * source, so they outlast the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() { CloseVoice(); }

AudioBackend* AudioSource::Voice() {
  AudioSystem& system = Run::Get<AudioSystem>();
  // A different system means a new run, where the old voice id has no meaning, so it is dropped
  // without being closed.
  if (&system != system_) {
    system_ = &system;
    voice_ = -1;
  }
  if (voice_ < 0) {
    voice_ = system.backend().OpenVoice();
    system.backend().SetVolume(voice_, volume_);
  }
  return &system.backend();
}

void AudioSource::CloseVoice() {
  // The system may already be gone, so its pointer is compared with the current one before it is
  // used. Clearing the id makes a second close, from the destructor after OnDestroy, do nothing.
  if (voice_ >= 0 && system_ && Run::Find<AudioSystem>() == system_) system_->backend().CloseVoice(voice_);
  voice_ = -1;
  system_ = nullptr;
}

bool AudioSource::Usable(const char* action) {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("Can not ") + action + " a disabled audio source");
  return false;
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (voice_ >= 0) Voice()->Stop(voice_);
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
  // The finite test comes first because clamp would let a NaN through.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  if (voice_ >= 0) Voice()->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  if (!Usable("play")) return;
  // Voice may replace voice_, so it has to run before the id is read.
  AudioBackend* b = Voice();
  b->Play(voice_, clip_, loop_);
}

void AudioSource::Stop() {
  if (voice_ >= 0) Voice()->Stop(voice_);
}

void AudioSource::Pause() {
  if (voice_ >= 0) Voice()->Pause(voice_);
}

void AudioSource::UnPause() {
  if (voice_ >= 0) Voice()->Resume(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip || !Usable("play")) return;
  AudioBackend* b = Voice();
  b->PlayOneShot(voice_, clip, volumeScale);
}

bool AudioSource::isPlaying() const {
  // The run is checked first, so a source that outlives its audio system reports false and does
  // not touch it.
  return voice_ >= 0 && Run::Find<AudioSystem>() == system_ && system_->backend().IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
  return voice_ >= 0 && Run::Find<AudioSystem>() == system_ && system_->backend().IsPaused(voice_);
}

void AudioSource::Awake() {
  // The first source to wake opens the device, at start-up rather than at the first sound.
  Voice();
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { CloseVoice(); }

}  // namespace engine
