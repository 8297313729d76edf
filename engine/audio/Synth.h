#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The shape of an oscillator's cycle.
enum class Waveform { Sine, Triangle, Square, Saw };

// The loudness of a note over its life: a linear rise, an exponential fall towards a sustain
// level, and a short linear fade at its very end so that no note clicks.
struct Envelope {
  float attack = 0.005f;   // seconds of the rise from silence
  float decay = 0.f;       // time constant (seconds) of the fall after the rise; 0 holds the peak
  float sustain = 0.f;     // the level the fall settles at, 0..1
  float release = 0.01f;   // seconds of the closing fade
  float At(float t, float duration) const;
};

// One pitched note.
struct Tone {
  float start = 0;           // seconds into the buffer
  float duration = 0.1f;
  float frequency = 440.f;   // Hz
  float endFrequency = 0;    // Hz reached at the end by an exponential glide; 0 keeps the pitch
  float amplitude = 0.5f;
  Waveform wave = Waveform::Sine;
  float duty = 0.5f;         // share of a square's period spent high
  float vibratoRate = 0;     // Hz
  float vibratoDepth = 0;    // share of the frequency
  float lowPass = 0;         // Hz; 0 leaves the tone unfiltered
  Envelope envelope{};
};

// A burst of white noise, optionally band-limited.
struct NoiseBurst {
  float start = 0;
  float duration = 0.05f;
  float amplitude = 0.5f;
  float highPass = 0;  // Hz; 0 for none
  float lowPass = 0;   // Hz; 0 for none
  Envelope envelope{};
};

// Draws notes and noise into a mono buffer and turns it into a clip. In a looping buffer,
// sound that runs past the end continues at the start, so the loop joins without a gap.
class Synth {
 public:
  explicit Synth(float seconds, bool looping = false, int sampleRate = AudioClip::kDefaultSampleRate,
                 std::uint32_t noiseSeed = 0x9E3779B9u);

  void Add(const Tone& tone);
  void Add(const NoiseBurst& noise);
  // Adds another buffer (a note or a drum drawn once) at start seconds, scaled by gain.
  void Mix(const Synth& part, float start, float gain = 1.f);

  float seconds() const;
  // The length in samples of a buffer of the given seconds, as the constructor makes it.
  static std::size_t SampleCount(float seconds, int sampleRate = AudioClip::kDefaultSampleRate);
  int sampleRate() const { return rate_; }
  const std::vector<float>& mix() const { return mix_; }
  // Scaled so that the loudest sample reaches peak (0..1), as 16-bit samples.
  std::shared_ptr<const AudioClip::Samples> Render(float peak) const;
  std::shared_ptr<AudioClip> ToClip(std::string name, float peak) const;

 private:
  void MixIn(float start, const std::vector<float>& voice, float gain = 1.f);
  float NextNoise();

  std::vector<float> mix_;
  bool looping_;
  int rate_;
  std::uint32_t noise_;
};

}  // namespace engine
