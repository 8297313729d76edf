#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// What plays sound: a device, or nothing at all. A voice is one source's own player; its
// volume (0..1) also scales the one-shots it started, which overlap freely and end on their own.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  virtual int OpenVoice() = 0;
  // Stops the voice's clip and its one-shots; the id may be handed out again.
  virtual void CloseVoice(int voice) = 0;
  // Plays the clip from its start, once or looping, at the voice's volume.
  virtual void Play(int voice, const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // Sounding now: started, not yet ended, not paused.
  virtual bool IsPlaying(int voice) const = 0;
  virtual bool IsPaused(int voice) const = 0;
  virtual void PlayOneShot(int voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) = 0;
  // One-shots of the voice still sounding.
  virtual int OneShotsPlaying(int voice) const = 0;
  // Called once per frame with the real time that passed.
  virtual void Advance(double seconds) = 0;
};

}  // namespace engine
