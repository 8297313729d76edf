#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioBackend;
class AudioSystem;

// A player of sound on an object: one clip of its own (once or looping) plus any number of
// overlapping one-shots, all at the source's volume. Disabling the source stops its clip.
class AudioSource final : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // Starts the clip when the source wakes.
  bool playOnAwake = false;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the one playing.
  void set_clip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  // Clamped into 0..1 (not a number gives 0); takes effect at once, also on running one-shots.
  void set_volume(float volume);
  bool loop() const { return loop_; }
  // Read by the next Play.
  void set_loop(bool loop) { loop_ = loop; }

  // From the clip's start (also after a pause; UnPause resumes instead).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // The clip once, over whatever plays, at volume x volumeScale; the source's clip is unchanged.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
  bool isPlaying() const;
  bool isPaused() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The backend with this source's voice open on it; nothing once the run's audio is gone.
  AudioBackend* Voice();
  bool Usable(const char* action);
  void CloseVoice();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.f;
  bool loop_ = false;
  int voice_ = -1;
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
