#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class DeferredSamples;

// A sound held in memory as mono 16-bit PCM. Clips are told apart by identity (the pointer),
// and several clips may share one sample buffer.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  using Samples = std::vector<std::int16_t>;

  AudioClip(std::string name, std::shared_ptr<const Samples> samples, int sampleRate = kDefaultSampleRate);
  static std::shared_ptr<AudioClip> Create(std::string name, std::shared_ptr<const Samples> samples,
                                           int sampleRate = kDefaultSampleRate);
  // A clip whose samples are drawn when first read; its length is known before.
  AudioClip(std::string name, std::shared_ptr<DeferredSamples> samples, int sampleRate = kDefaultSampleRate);
  static std::shared_ptr<AudioClip> Create(std::string name, std::shared_ptr<DeferredSamples> samples,
                                           int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const Samples& samples() const;
  // The same samples, shared: for a player that reads them in place while the clip may go.
  std::shared_ptr<const Samples> sharedSamples() const;
  std::size_t sampleCount() const;
  // Seconds.
  float length() const;

 private:
  std::string name_;
  std::shared_ptr<const Samples> samples_;
  std::shared_ptr<DeferredSamples> deferred_;
  int sampleRate_;
};

// Samples of a known count drawn once, on first use, from any thread: a run without a sound
// card only needs a clip's length, and drawing every sound at start is a large share of a
// short headless run.
class DeferredSamples {
 public:
  DeferredSamples(std::size_t count, std::function<std::shared_ptr<const AudioClip::Samples>()> draw);
  std::size_t size() const { return count_; }
  // Drawn at the first call; a drawing of another length is cut or padded with silence to the count.
  const AudioClip::Samples& Get() const;
  std::shared_ptr<const AudioClip::Samples> Shared() const;

 private:
  std::size_t count_;
  std::function<std::shared_ptr<const AudioClip::Samples>()> draw_;
  mutable std::once_flag drawn_;
  mutable std::shared_ptr<const AudioClip::Samples> samples_;
};

}  // namespace engine
