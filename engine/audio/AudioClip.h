#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as mono 16-bit PCM. Clips are told apart by identity (the pointer),
// and several clips may share one sample buffer.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  using Samples = std::vector<std::int16_t>;

  AudioClip(std::string name, std::shared_ptr<const Samples> samples, int sampleRate = kDefaultSampleRate);
  static std::shared_ptr<AudioClip> Create(std::string name, std::shared_ptr<const Samples> samples,
                                           int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const Samples& samples() const { return *samples_; }
  std::size_t sampleCount() const { return samples_->size(); }
  // Seconds.
  float length() const;

 private:
  std::string name_;
  std::shared_ptr<const Samples> samples_;
  int sampleRate_;
};

}  // namespace engine
