/*
 * Builds sounds by adding finished voices into one float buffer. Each Add draws its note or burst
 * into a temporary buffer, shapes it with the envelope and filters, and hands it to MixIn, which
 * places it in mix_ and wraps it when the buffer loops. Levels in mix_ may pass 1, since nothing
 * is limited until Render scales the whole buffer to the wanted peak and converts it to 16 bits.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kButterworthQ = 0.70710678f;

// Smooths the jump of a square or saw wave inside one sample, which keeps high notes from
// aliasing into harsh noise.
float PolyBlep(float t, float dt) {
  // t is the phase in 0..1 and dt the phase step per sample. At t = 0 the result is -1, so a saw,
  // which is -1 there, becomes 0, the middle of its jump.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0;
}

float Oscillate(Waveform wave, float phase, float dt, float duty) {
  switch (wave) {
    case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Triangle: return 4.f * std::fabs(phase - 0.5f) - 1.f;
    case Waveform::Saw: return 2.f * phase - 1.f - PolyBlep(phase, dt);
    case Waveform::Square: {
      float v = phase < duty ? 1.f : -1.f;
      v += PolyBlep(phase, dt);
      // Shifts the phase so that the falling edge at duty lands on 0, where PolyBlep expects a
      // jump.
      v -= PolyBlep(std::fmod(phase + 1.f - duty, 1.f), dt);
      // With a duty of 0.25 the plain wave averages -0.5; taking that away gives levels of 1.5 and
      // -0.5, which average 0.
      return v - (2.f * duty - 1.f);  // no offset for uneven duty
    }
  }
  return 0;
}

// A two-pole filter (12 dB per octave) run over a buffer in place.
void Biquad(std::vector<float>& x, float cutoff, int rate, bool highPass) {
  // A cutoff of 0 or one close to half the sample rate leaves the buffer untouched; at 44100 Hz
  // that starts at 21609 Hz.
  if (cutoff <= 0 || cutoff >= rate * 0.49f) return;
  const double w0 = kTwoPi * cutoff / rate;
  const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * kButterworthQ);
  double b0, b1, b2;
  if (highPass) {
    b0 = (1 + c) / 2;
    b1 = -(1 + c);
    b2 = (1 + c) / 2;
  } else {
    b0 = (1 - c) / 2;
    b1 = 1 - c;
    b2 = (1 - c) / 2;
  }
  // Dividing the coefficients by a0 once spares the loop a division per sample.
  const double a0 = 1 + alpha;
  b0 /= a0;
  b1 /= a0;
  b2 /= a0;
  const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& s : x) {
    const double in = s;
    const double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
    s = static_cast<float>(out);
  }
}
}  // namespace

float Envelope::At(float t, float duration) const {
  if (t < 0 || t > duration) return 0;
  float level;
  if (attack > 0 && t < attack)
    level = t / attack;
  else if (decay > 0)
    level = sustain + (1.f - sustain) * std::exp(-(t - std::max(attack, 0.f)) / decay);
  else
    level = 1.f;
  if (release > 0 && t > duration - release) level *= std::max(0.f, (duration - t) / release);
  return level;
}

// A zero seed becomes 1 because the shifts and xors in NextNoise would keep zero at zero forever.
// mix_ is sized in the body because it is declared before rate_ and would otherwise be initialised
// first.
Synth::Synth(float seconds, bool looping, int sampleRate, std::uint32_t noiseSeed)
    : looping_(looping), rate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate), noise_(noiseSeed ? noiseSeed : 1) {
  mix_.assign(SampleCount(seconds, rate_), 0.f);
}

std::size_t Synth::SampleCount(float seconds, int sampleRate) {
  const int rate = sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate;
  const float s = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  return static_cast<size_t>(std::lround(s * rate));
}

float Synth::seconds() const { return static_cast<float>(mix_.size()) / static_cast<float>(rate_); }

// Each call moves noise_ on, so the order in which bursts are added decides the samples they get.
float Synth::NextNoise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(noise_) / 2147483648.f - 1.f;
}

// In a looping buffer of 100 samples, a 50-sample voice placed at 80 fills 80 to 99 and then 0 to
// 29; without looping the last 30 are dropped. A negative start skips the voice's opening samples
// in both cases.
void Synth::MixIn(float start, const std::vector<float>& voice, float gain) {
  if (mix_.empty() || voice.empty()) return;
  const long long size = static_cast<long long>(mix_.size());
  long long at = std::lround(start * rate_);
  size_t from = 0;
  if (at < 0) {
    from = static_cast<size_t>(-at);
    at = 0;
  }
  if (looping_) at %= size;
  while (from < voice.size() && at < size) {
    const size_t run = std::min(voice.size() - from, static_cast<size_t>(size - at));
    float* out = mix_.data() + at;
    const float* in = voice.data() + from;
    for (size_t i = 0; i < run; ++i) out[i] += in[i] * gain;
    from += run;
    if (!looping_) break;
    at = 0;
  }
}

// Samples are added one for one with no rate conversion, so both buffers need the same sample rate
// to keep the part's pitch and length.
void Synth::Mix(const Synth& part, float start, float gain) { MixIn(start, part.mix_, gain); }

void Synth::Add(const Tone& tone) {
  if (!(tone.duration > 0) || !(tone.frequency > 0)) return;
  const size_t n = static_cast<size_t>(tone.duration * rate_);
  std::vector<float> voice(n);
  const bool glide = tone.endFrequency > 0 && tone.endFrequency != tone.frequency;
  // The glide multiplies the pitch by the same factor every sample: an exponential sweep.
  const double glideStep = glide ? std::pow(static_cast<double>(tone.endFrequency) / tone.frequency, 1.0 / n) : 1.0;
  double base = tone.frequency;
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate_;
    double f = base;
    if (tone.vibratoRate > 0) f *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
    const float dt = static_cast<float>(f / rate_);
    voice[i] = Oscillate(tone.wave, static_cast<float>(phase), dt, tone.duty) * tone.amplitude *
               tone.envelope.At(t, tone.duration);
    // Summing the steps keeps the wave continuous while vibrato and glide change the pitch;
    // computing phase from t and the current pitch would make it jump.
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
    // From 440 to 880 Hz, base is about 622 Hz halfway through, the geometric middle.
    base *= glideStep;
  }
  Biquad(voice, tone.lowPass, rate_, false);
  MixIn(tone.start, voice);
}

void Synth::Add(const NoiseBurst& noise) {
  if (!(noise.duration > 0)) return;
  const size_t n = static_cast<size_t>(noise.duration * rate_);
  std::vector<float> voice(n);
  for (float& s : voice) s = NextNoise();
  Biquad(voice, noise.highPass, rate_, true);
  Biquad(voice, noise.lowPass, rate_, false);
  // The envelope comes after the filters so that their ringing is faded out with the burst.
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate_;
    voice[i] *= noise.amplitude * noise.envelope.At(t, noise.duration);
  }
  MixIn(noise.start, voice);
}

std::shared_ptr<const AudioClip::Samples> Synth::Render(float peak) const {
  float loudest = 0;
  for (float s : mix_) loudest = std::max(loudest, std::fabs(s));
  const float target = std::clamp(std::isfinite(peak) ? peak : 0.f, 0.f, 1.f);
  // A silent buffer gets scale 0, which avoids dividing by zero and renders as silence.
  const float scale = loudest > 0 ? target / loudest : 0;
  auto out = std::make_shared<AudioClip::Samples>(mix_.size());
  for (size_t i = 0; i < mix_.size(); ++i) {
    // The cast truncates towards zero, so half a step is added away from zero first: 0.5 becomes
    // 16383.5 and is stored as 16384.
    const float v = std::clamp(mix_[i] * scale, -1.f, 1.f) * 32767.f;
    (*out)[i] = static_cast<std::int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
  }
  return out;
}

// The buffer is left unchanged, so one Synth can give several clips at different peaks.
std::shared_ptr<AudioClip> Synth::ToClip(std::string name, float peak) const {
  return AudioClip::Create(std::move(name), Render(peak), rate_);
}

}  // namespace engine
