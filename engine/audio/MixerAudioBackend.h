#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound on the audio device through SDL_mixer. Each voice owns one reserved channel; one-shots
// take any free channel of a shared pool (the oldest is cut when all are busy). Clips become
// device-format chunks on first use and are freed once the clip is gone; where the device takes
// the clips' own format (mono 16-bit at their rate) a chunk plays the clip's samples in place.
class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the device; nothing (and the reason in whyNot) when there is none to open.
  static std::unique_ptr<MixerAudioBackend> Open(std::string* whyNot);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  const char* name() const override { return "SDL_mixer"; }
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

 private:
  MixerAudioBackend();
  // A source's own reserved channel.
  struct Voice {
    bool open = false;
    float volume = 1;
  };
  // Who started the one-shot on a pool channel, so the voice's volume can follow it.
  struct Owner {
    int voice = -1;
    float scale = 1;
  };
  // A clip converted to the device's format, freed once the clip is gone.
  struct Cached {
    std::weak_ptr<AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
    // The clip's own samples when the chunk plays them in place (the device takes them as they are).
    std::shared_ptr<const std::vector<std::int16_t>> inPlace;
  };
  bool Valid(int voice) const;
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
  void Release(Cached& cached);
  void GrowVoices();
  void ApplyPool();
  int poolStart() const { return static_cast<int>(voices_.size()); }

  std::vector<Voice> voices_;
  std::vector<Owner> owners_;  // by channel; only pool channels are used
  std::unordered_map<const AudioClip*, Cached> chunks_;
  // What the device was opened with.
  int frequency_ = 0;
  int channels_ = 0;
  bool s16_ = false;
};

}  // namespace engine
