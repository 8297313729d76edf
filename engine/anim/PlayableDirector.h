#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A timeline player: plays a fixed-length sequence of tracks in scaled time. Each track is told
// the timeline's time every frame while it plays; at the end the timeline holds its last frame
// and stops.
class PlayableDirector : public Behaviour {
 public:
  PlayableDirector() = default;

  using Track = std::function<void(float time)>;

  // Seconds.
  float duration = 0.f;
  std::vector<Track> tracks;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

  void Awake() override;
  void Update() override;

 private:
  void Evaluate();
  bool playing_ = false;
  float time_ = 0.f;
};

}  // namespace engine
