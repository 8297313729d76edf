/*
 * Gives clips their samples either from a shared buffer or from a drawing put off until someone
 * reads it. A clip has one of the two: the accessors go to the deferred object when it is set and
 * to the plain buffer otherwise. Count and length come from the promised size, so asking for them
 * never triggers the drawing.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

// Null samples become an empty buffer and a rate of zero or less becomes the default, so readers
// need no null check and length never divides by zero.
AudioClip::AudioClip(std::string name, std::shared_ptr<const Samples> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(samples ? std::move(samples) : std::make_shared<const Samples>()),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::shared_ptr<const Samples> samples,
                                             int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

AudioClip::AudioClip(std::string name, std::shared_ptr<DeferredSamples> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(samples ? nullptr : std::make_shared<const Samples>()),
      deferred_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::shared_ptr<DeferredSamples> samples,
                                             int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

const AudioClip::Samples& AudioClip::samples() const { return deferred_ ? deferred_->Get() : *samples_; }

std::shared_ptr<const AudioClip::Samples> AudioClip::sharedSamples() const {
  return deferred_ ? deferred_->Shared() : samples_;
}

std::size_t AudioClip::sampleCount() const { return deferred_ ? deferred_->size() : samples_->size(); }

// For example, 22050 samples at 44100 per second last 0.5 seconds.
float AudioClip::length() const { return static_cast<float>(sampleCount()) / static_cast<float>(sampleRate_); }

DeferredSamples::DeferredSamples(std::size_t count, std::function<std::shared_ptr<const AudioClip::Samples>()> draw)
    : count_(count), draw_(std::move(draw)) {}

const AudioClip::Samples& DeferredSamples::Get() const {
  // Threads that arrive during the drawing wait for it. If the drawing throws, the flag stays
  // unset and the next call tries again.
  std::call_once(drawn_, [this] {
    std::shared_ptr<const AudioClip::Samples> drawn = draw_ ? draw_() : nullptr;
    if (!drawn || drawn->size() != count_) {
      // Keeps the size announced earlier true: for a count of 100, a drawing of 80 gets 20 zeros
      // and one of 120 loses its last 20.
      auto fitted = std::make_shared<AudioClip::Samples>(count_, std::int16_t{0});
      if (drawn) std::copy_n(drawn->begin(), std::min(count_, drawn->size()), fitted->begin());
      drawn = std::move(fitted);
    }
    samples_ = std::move(drawn);
  });
  return *samples_;
}

std::shared_ptr<const AudioClip::Samples> DeferredSamples::Shared() const {
  // Get must come first, because samples_ is null until the drawing has run.
  Get();
  return samples_;
}

}  // namespace engine
