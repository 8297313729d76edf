#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing, but keeps every voice's state on real time as a device would: a clip ends after
// its length, a looping one runs on, a paused one holds. Used headless, in tests and when no
// device opens. It also keeps a record of the one-shots started, for tests to read.
class SilentAudioBackend final : public AudioBackend {
 public:
  // One fire-and-forget sound as it was started.
  struct OneShot {
    int voice = -1;
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    float voiceVolume = 1;  // the voice's volume when it started
    double played = 0;      // seconds sounded so far
  };

  SilentAudioBackend() = default;
  const char* name() const override { return "silent"; }
  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(int voice, const std::shared_ptr<AudioClip>& clip, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  bool IsPaused(int voice) const override;
  void PlayOneShot(int voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
  int OneShotsPlaying(int voice) const override;
  void Advance(double seconds) override;

  // Every one-shot started since the backend was made, oldest first.
  const std::vector<OneShot>& oneShotHistory() const { return history_; }
  // Seconds into the voice's clip; 0 when it is stopped.
  double position(int voice) const;
  float volume(int voice) const;

 private:
  // What a device would know of one source's own clip.
  struct Voice {
    bool open = false;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    double position = 0;
    float volume = 1;
  };
  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  std::vector<Voice> voices_;
  std::vector<OneShot> sounding_;
  std::vector<OneShot> history_;
};

}  // namespace engine
