#include "engine/anim/PlayableDirector.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void PlayableDirector::Awake() {
  if (playOnAwake) Play();
}

void PlayableDirector::Play() {
  playing_ = true;
  time_ = 0.f;
  Evaluate();
}

void PlayableDirector::Stop() { playing_ = false; }

void PlayableDirector::Update() {
  if (!playing_) return;
  time_ = std::min(time_ + Time::deltaTime(), duration);
  Evaluate();
  if (time_ >= duration) playing_ = false;
}

void PlayableDirector::Evaluate() {
  // A copy: a track may change the list (or end the timeline's object) while it runs.
  const std::vector<Track> now = tracks;
  for (const Track& track : now)
    if (track) track(time_);
}

}  // namespace engine
