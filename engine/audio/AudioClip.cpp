#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::shared_ptr<const Samples> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(samples ? std::move(samples) : std::make_shared<const Samples>()),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::shared_ptr<const Samples> samples,
                                             int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

float AudioClip::length() const { return static_cast<float>(samples_->size()) / static_cast<float>(sampleRate_); }

}  // namespace engine
