/*
 * Synthesises the game's sound effects and its two music loops from tones and noise bursts. Each
 * clip has a draw function that fills a Synth, and Samples() lists them all once with their
 * length, loop flag, noise seed and peak. Listing draws nothing: the samples are computed when a
 * clip's Get() is first called, either by the background task, by MakeSoundClips when there is a
 * window, or at playback. MakeSoundClips wraps the same shared samples in audio clips, and
 * RegisterSounds offers the result as the "SoundClips" resource.
 */
#include "content/sounds/GameSounds.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "audio/SoundClips.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/audio/Synth.h"

namespace content {

namespace {
using engine::AudioClip;
using engine::Envelope;
using engine::NoiseBurst;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

// Equal-tempered pitch of a MIDI note number: 69 is 440 Hz and every 12 steps double it, so 81
// gives 880 Hz and 57 gives 220 Hz.
float Midi(int note) { return 440.f * std::pow(2.f, (static_cast<float>(note) - 69.f) / 12.f); }

// Loudest sample of each clip, so effects, steps and music sit well together.
constexpr float kClickPeak = 0.45f;
// These peaks are passed to Render, so the amplitudes inside a draw function set the balance
// between its layers, not the clip's final loudness.
constexpr float kJinglePeak = 0.6f;
constexpr float kLosePeak = 0.5f;
constexpr float kBouncePeak = 0.7f;
constexpr float kHitPeak = 0.8f;
constexpr float kWhistlePeak = 0.5f;
constexpr float kFootstepPeak = 0.35f;
constexpr float kMusicPeak = 0.5f;

// --- Effects ---------------------------------------------------------------------------------

void ButtonClick(Synth& s) {
  // Two tones an octave apart, the lower one at under a third of the strength to give the click
  // some body. Both last 25 ms, inside the 30 ms clip.
  s.Add(Tone{.duration = 0.025f, .frequency = 1800, .amplitude = 1.f,
             .envelope = {.attack = 0.003f, .decay = 0.006f, .release = 0.003f}});
  s.Add(Tone{.duration = 0.025f, .frequency = 900, .amplitude = 0.3f,
             .envelope = {.attack = 0.003f, .decay = 0.008f, .release = 0.003f}});
}

// Notes start every 0.12 s but last 0.16 s, so each runs slightly into the next. The final one
// starts at 0.36 s and is held for 0.4 s, ending at 0.76 s in a clip of 0.9 s. Lengthening it
// means lengthening the clip in Samples() too.
void WinJingle(Synth& s) {
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const float start = 0.12f * static_cast<float>(i);
    const float length = last ? 0.4f : 0.16f;
    const Envelope env = last ? Envelope{.attack = 0.005f, .decay = 0.3f, .sustain = 0.3f, .release = 0.15f}
                              : Envelope{.attack = 0.005f, .decay = 0.15f, .sustain = 0.6f, .release = 0.04f};
    s.Add(Tone{.start = start, .duration = length, .frequency = Midi(notes[i]), .amplitude = 0.6f,
               .wave = Waveform::Triangle, .envelope = env});
    // The same note an octave lower, at a third of the strength.
    s.Add(Tone{.start = start, .duration = length, .frequency = Midi(notes[i] - 12), .amplitude = 0.2f,
               .envelope = env});
  }
}

// Three falling notes placed end to end, 0.18 s apart. The last one lasts from 0.36 to 0.68 s,
// just inside the 0.7 s clip.
void LoseJingle(Synth& s) {
  const int notes[] = {67, 63, 60};  // G4 Eb4 C4
  for (int i = 0; i < 3; ++i) {
    const bool last = i == 2;
    // Only the last note slides, down to 97% of its pitch, which is about half a semitone: C4
    // sinks from roughly 262 to 254 Hz.
    s.Add(Tone{.start = 0.18f * static_cast<float>(i), .duration = last ? 0.32f : 0.18f,
               .frequency = Midi(notes[i]), .endFrequency = last ? Midi(notes[i]) * 0.97f : 0.f,
               .amplitude = 0.5f, .wave = Waveform::Square, .duty = 0.3f, .lowPass = 1800,
               .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.5f, .release = last ? 0.15f : 0.04f}});
  }
}

// A low tone falling from 180 to 110 Hz makes the thump, and a shorter band of noise on top makes
// the contact.
void BallBounce(Synth& s) {
  s.Add(Tone{.duration = 0.045f, .frequency = 180, .endFrequency = 110, .amplitude = 0.8f,
             .envelope = {.attack = 0.001f, .decay = 0.015f, .release = 0.005f}});
  s.Add(NoiseBurst{.duration = 0.03f, .amplitude = 0.4f, .highPass = 600, .lowPass = 2500,
                   .envelope = {.attack = 0.0005f, .decay = 0.008f, .release = 0.005f}});
}

// Three layers: bright noise above 1500 Hz for the crack, a short 1200 Hz ring, and a faint
// falling low tone for weight. The longest lasts 30 ms of a 35 ms clip.
void RacketHit(Synth& s) {
  s.Add(NoiseBurst{.duration = 0.03f, .amplitude = 0.7f, .highPass = 1500,
                   .envelope = {.attack = 0.0005f, .decay = 0.006f, .release = 0.004f}});
  s.Add(Tone{.duration = 0.03f, .frequency = 1200, .amplitude = 0.4f,
             .envelope = {.attack = 0.001f, .decay = 0.01f, .release = 0.004f}});
  s.Add(Tone{.duration = 0.025f, .frequency = 320, .endFrequency = 240, .amplitude = 0.25f,
             .envelope = {.attack = 0.001f, .decay = 0.008f, .release = 0.004f}});
}

// A 2600 Hz tone whose pitch wavers 25 times a second, about 11 times over its 0.45 s. The faint
// noise lies in a band around that pitch, like breath.
void ServeWhistle(Synth& s) {
  s.Add(Tone{.duration = 0.45f, .frequency = 2600, .amplitude = 0.8f, .vibratoRate = 25, .vibratoDepth = 0.03f,
             .envelope = {.attack = 0.02f, .release = 0.06f}});
  s.Add(NoiseBurst{.duration = 0.45f, .amplitude = 0.08f, .highPass = 2000, .lowPass = 3500,
                   .envelope = {.attack = 0.02f, .release = 0.06f}});
}

// Used both for drawing a step and for sizing its clip, which Samples() makes 5 ms longer, so the
// two lengths cannot drift apart.
constexpr float kFootstepLengths[] = {0.06f, 0.065f, 0.072f, 0.08f};

// variant indexes three tables of four entries, so it must be 0 to 3. Higher variants are longer,
// brighter and higher: variant 2 lasts 72 ms, lets noise through up to 800 Hz and drops its thump
// from 110 to 77 Hz.
void Footstep(Synth& s, int variant) {
  const float cutoffs[] = {500, 650, 800, 1000};
  const float thumps[] = {90, 100, 110, 120};
  const float length = kFootstepLengths[variant];
  s.Add(NoiseBurst{.duration = length, .amplitude = 0.8f, .lowPass = cutoffs[variant],
                   .envelope = {.attack = 0.002f, .decay = 0.018f + 0.002f * static_cast<float>(variant),
                                .release = 0.01f}});
  s.Add(Tone{.duration = length, .frequency = thumps[variant], .endFrequency = thumps[variant] * 0.7f,
             .amplitude = 0.3f, .envelope = {.attack = 0.002f, .decay = 0.02f, .release = 0.01f}});
}

// --- Music -----------------------------------------------------------------------------------

// A chord of the I-V-vi-IV loop: its pad voicing and its bass root.
struct Chord {
  // MIDI note numbers, lowest first. The arpeggios index entries 0 to 2, so every chord needs at
  // least three notes.
  std::vector<int> pad;
  int bass;
};

// Four passes through a four-chord loop. Keep it a multiple of four, or the last bar no longer
// leads back to the first chord when the music repeats.
constexpr int kBars = 16;
constexpr int kBeatsPerBar = 4;

// Draws one sound once and reuses it wherever the score places it again.
class PartCache {
 public:
  // On a hit, draw is not called at all, so the key must name everything the sound depends on
  // within one song. The returned reference stays valid while further parts are added, because
  // std::map does not move its elements; GamePlayMusic relies on this for its drums.
  template <class Draw>
  const Synth& Get(const std::string& key, Draw draw) {
    auto it = parts_.find(key);
    if (it == parts_.end()) it = parts_.emplace(key, draw()).first;
    return it->second;
  }

 private:
  std::map<std::string, Synth> parts_;
};

// A single tone whose pitch falls over its whole length. The decay scales with the length: 0.3 s
// gives 0.12 s.
Synth SoftKick(float length, float from, float to) {
  Synth s(length);
  s.Add(Tone{.duration = length, .frequency = from, .endFrequency = to, .amplitude = 1.f,
             .envelope = {.attack = 0.002f, .decay = length * 0.4f, .release = 0.03f}});
  return s;
}

// Seconds per beat: 0.625 here and about 0.484 for the match music.
constexpr float kMenuBeat = 60.f / 96.f;
constexpr float kGamePlayBeat = 60.f / 124.f;
// Whole length of a song, also used as its clip length so that the loop closes on a bar line:
// 0.625 * 4 * 16 = 40 s for the menu and about 31 s for the match.
float SongSeconds(float beat) { return beat * kBeatsPerBar * kBars; }

// 96 bpm, 16 bars: warm triangle pads on C-G-Am-F, a round bass, a soft kick on beats 1 and 3,
// and from bar 5 a quiet bell arpeggio.
void MainMenuMusic(Synth& song) {
  const float beat = kMenuBeat;
  const float bar = beat * kBeatsPerBar;
  // Each voicing stays close to the one before it (C-E-G, B-D-G, C-E-A, C-F-A), so the pad glides
  // between chords instead of jumping.
  const Chord chords[] = {{{60, 64, 67}, 48}, {{59, 62, 67}, 43}, {{60, 64, 69}, 45}, {{60, 65, 69}, 41}};
  PartCache parts;
  for (int b = 0; b < kBars; ++b) {
    const int c = b % 4;
    const Chord& chord = chords[c];
    const float t0 = bar * static_cast<float>(b);
    // Each pad sounds 0.6 s beyond its bar, as long as the next pad's attack, so neighbouring
    // chords blend into each other. Keyed by chord, it is drawn four times for the 16 bars.
    song.Mix(parts.Get("pad" + std::to_string(c), [&] {
      Synth pad(bar + 0.6f);
      // Two voices per note, 0.3% below and above pitch, beat slowly against each other: about 1.6
      // times a second at C4. This gives the pad its warmth.
      for (int note : chord.pad)
        for (float detune : {0.997f, 1.003f})
          pad.Add(Tone{.duration = bar + 0.6f, .frequency = Midi(note) * detune, .amplitude = 0.12f,
                       .wave = Waveform::Triangle, .lowPass = 1800,
                       .envelope = {.attack = 0.6f, .release = 0.8f}});
      return pad;
    }), t0);
    // The two halves of a bar start on beats 1 and 3, 1.25 s apart. The bass lasts 0.75 s, which
    // leaves a rest before the next one.
    for (int half = 0; half < 2; ++half) {
      const float t = t0 + 2.f * beat * static_cast<float>(half);
      song.Mix(parts.Get("bass" + std::to_string(c), [&] {
        Synth bass(beat * 1.2f);
        bass.Add(Tone{.duration = beat * 1.2f, .frequency = Midi(chord.bass), .amplitude = 0.3f,
                      .envelope = {.attack = 0.01f, .decay = 0.5f, .sustain = 0.35f, .release = 0.1f}});
        bass.Add(Tone{.duration = beat * 1.2f, .frequency = Midi(chord.bass), .amplitude = 0.1f,
                      .wave = Waveform::Triangle, .lowPass = 600,
                      .envelope = {.attack = 0.01f, .decay = 0.5f, .sustain = 0.35f, .release = 0.1f}});
        return bass;
      }), t);
      song.Mix(parts.Get("kick", [] { return SoftKick(0.3f, 110, 45); }), t, 0.45f);
    }
    // The first pass through the chords goes without the arpeggio, which enters at 10 s.
    if (b < 4) continue;
    const int arpeggio[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int step = 0; step < 8; ++step) {
      const int note = chord.pad[static_cast<size_t>(arpeggio[step])] + 12;
      // Keyed by note and not by chord, since chords share tones: note 72 occurs in the C, Am and
      // F bars but is drawn once.
      song.Mix(parts.Get("bell" + std::to_string(note), [&] {
        Synth bell(0.6f);
        bell.Add(Tone{.duration = 0.6f, .frequency = Midi(note), .amplitude = 0.1f,
                      .envelope = {.attack = 0.005f, .decay = 0.22f, .release = 0.1f}});
        // A weaker, shorter overtone one octave up gives the bell its bright start.
        bell.Add(Tone{.duration = 0.4f, .frequency = Midi(note) * 2.f, .amplitude = 0.025f,
                      .envelope = {.attack = 0.005f, .decay = 0.1f, .release = 0.1f}});
        return bell;
      }), t0 + beat * 0.5f * static_cast<float>(step));
    }
  }
}

// 124 bpm, 16 bars on G-D-Em-C: a kick on every beat, off-beat hats, a clap on 2 and 4, a
// plucked bass in eighths, a quiet pad, and from bar 5 a soft square-wave arpeggio lead.
void GamePlayMusic(Synth& song) {
  const float beat = kGamePlayBeat;
  const float bar = beat * kBeatsPerBar;
  const float eighth = beat / 2.f;
  const Chord chords[] = {{{55, 59, 62}, 43}, {{54, 57, 62}, 38}, {{52, 55, 59}, 40}, {{52, 55, 60}, 36}};
  PartCache parts;
  // The drums are the same in every bar, so they are fetched once, before the loop.
  const Synth& kick = parts.Get("kick", [] { return SoftKick(0.22f, 130, 50); });
  const Synth& hat = parts.Get("hat", [] {
    // The hat and the clap each get a fixed noise seed of their own, so their noise differs from
    // one another yet stays the same from run to run.
    Synth s(0.05f, false, AudioClip::kDefaultSampleRate, 0x4A7u);
    s.Add(NoiseBurst{.duration = 0.045f, .amplitude = 1.f, .highPass = 7000,
                     .envelope = {.attack = 0.001f, .decay = 0.012f, .release = 0.01f}});
    return s;
  });
  const Synth& clap = parts.Get("clap", [] {
    Synth s(0.15f, false, AudioClip::kDefaultSampleRate, 0xC1A9u);
    s.Add(NoiseBurst{.duration = 0.14f, .amplitude = 1.f, .highPass = 1200, .lowPass = 5000,
                     .envelope = {.attack = 0.002f, .decay = 0.04f, .release = 0.03f}});
    s.Add(Tone{.duration = 0.06f, .frequency = 200, .endFrequency = 160, .amplitude = 0.3f,
               .envelope = {.attack = 0.002f, .decay = 0.02f, .release = 0.01f}});
    return s;
  });
  for (int b = 0; b < kBars; ++b) {
    const int c = b % 4;
    const Chord& chord = chords[c];
    const float t0 = bar * static_cast<float>(b);
    // The 0.3 s tail matches the next pad's attack, so the chords overlap as they change.
    song.Mix(parts.Get("pad" + std::to_string(c), [&] {
      Synth pad(bar + 0.3f);
      for (int note : chord.pad)
        pad.Add(Tone{.duration = bar + 0.3f, .frequency = Midi(note), .amplitude = 0.06f,
                     .wave = Waveform::Triangle, .lowPass = 1500, .envelope = {.attack = 0.3f, .release = 0.4f}});
      return pad;
    }), t0);
    for (int beatIndex = 0; beatIndex < kBeatsPerBar; ++beatIndex) {
      const float t = t0 + beat * static_cast<float>(beatIndex);
      // The drum parts are drawn at full strength; their balance is set here by the mixing gains.
      song.Mix(kick, t, 0.55f);
      song.Mix(hat, t + eighth, 0.09f);
      // Counting from 0, the odd indexes 1 and 3 are beats 2 and 4.
      if (beatIndex % 2 == 1) song.Mix(clap, t, 0.2f);
    }
    // The bass note lasts exactly one eighth, so the eight plucks follow each other without
    // overlapping.
    for (int step = 0; step < 8; ++step) {
      song.Mix(parts.Get("bass" + std::to_string(c), [&] {
        Synth bass(eighth);
        bass.Add(Tone{.duration = eighth, .frequency = Midi(chord.bass), .amplitude = 0.22f, .wave = Waveform::Saw,
                      .lowPass = 420, .envelope = {.attack = 0.004f, .decay = 0.12f, .sustain = 0.3f, .release = 0.03f}});
        return bass;
      }), t0 + eighth * static_cast<float>(step));
    }
    if (b < 4) continue;
    const int pattern[] = {0, 2, 1, 2, 12, 2, 1, 2};  // chord tones; 12 is the root an octave up
    for (int step = 0; step < 8; ++step) {
      const int p = pattern[step];
      // The value 12 has to be caught before indexing, as pad holds only three notes. Everything
      // is then raised an octave: for the G chord {55, 59, 62} the bar runs 67, 74, 71, 74, 79,
      // 74, 71, 74.
      const int note = (p == 12 ? chord.pad[0] + 12 : chord.pad[static_cast<size_t>(p)]) + 12;
      song.Mix(parts.Get("lead" + std::to_string(note), [&] {
        // One and a half eighths long, so each lead note rings halfway into the next.
        Synth lead(eighth * 1.5f);
        lead.Add(Tone{.duration = eighth * 1.5f, .frequency = Midi(note), .amplitude = 0.11f,
                      .wave = Waveform::Square, .duty = 0.25f, .lowPass = 2600,
                      .envelope = {.attack = 0.004f, .decay = 0.1f, .sustain = 0.15f, .release = 0.05f}});
        return lead;
      }), t0 + eighth * static_cast<float>(step));
    }
  }
}

// The samples of every clip, each drawn the first time it is played and kept for the process:
// they never change, and a run without a sound card never plays one.
struct Library {
  // Keyed by clip name. The samples are held by shared pointer, so the audio clips use the same
  // data as the library.
  std::map<std::string, std::shared_ptr<engine::DeferredSamples>> samples;
};

// Returns the one table for the process. It may be called from the background task and the loading
// code at once: call_once lets one caller fill it while the other waits, and afterwards it is only
// read.
const Library& Samples() {
  static Library library;
  static std::once_flag listed;
  std::call_once(listed, [] {
    auto put = [](const std::string& name, float seconds, bool looping, std::uint32_t seed, float peak,
                  std::function<void(Synth&)> draw) {
      // The sample count comes from the same length the Synth is made with, so a clip's size is
      // known before it is drawn.
      const std::size_t count = Synth::SampleCount(seconds);
      // Captures by value because this runs long after put has returned.
      library.samples[name] = std::make_shared<engine::DeferredSamples>(count, [=] {
        Synth s(seconds, looping, AudioClip::kDefaultSampleRate, seed);
        draw(s);
        return s.Render(peak);
      });
    };
    constexpr std::uint32_t kSeed = 0x9E3779B9u;
    put("buttonClick", 0.03f, false, kSeed, kClickPeak, ButtonClick);
    put("winSound", 0.9f, false, kSeed, kJinglePeak, WinJingle);
    put("loseSound", 0.7f, false, kSeed, kLosePeak, LoseJingle);
    put("ballImpressionSound", 0.05f, false, kSeed, kBouncePeak, BallBounce);
    put("racketHitSound", 0.035f, false, kSeed, kHitPeak, RacketHit);
    put("matchStartSound", 0.46f, false, kSeed, kWhistlePeak, ServeWhistle);
    // Names run from footstep1 to footstep4 while the variants run from 0 to 3. Each step has its
    // own seed, so no two share the same noise.
    for (int i = 0; i < 4; ++i)
      put("footstep" + std::to_string(i + 1), kFootstepLengths[i] + 0.005f, false, 0x51EDu + static_cast<unsigned>(i),
          kFootstepPeak, [i](Synth& s) { Footstep(s, i); });
    // The two songs are the only looping entries.
    put("mainMenuMusic", SongSeconds(kMenuBeat), true, kSeed, kMusicPeak, MainMenuMusic);
    put("gamePlayMusic", SongSeconds(kGamePlayBeat), true, 0xC0FFEEu, kMusicPeak, GamePlayMusic);
  });
  return library;
}
}  // namespace

// Starts the drawing on its own thread. The future is static, so only the first call launches the
// task and later calls do nothing.
void DrawSoundsInBackground() {
  // Held to the end of the process, whose exit then waits for the drawing to finish.
  static const std::shared_future<void> drawing = std::async(std::launch::async, [] {
    // The result is ignored; Get is called only to have the samples drawn ahead of need.
    for (const auto& entry : Samples().samples) entry.second->Get();
  }).share();
}

std::shared_ptr<SoundClips> MakeSoundClips() {
  const Library& lib = Samples();
  // With a window the sounds are drawn here, while the game loads, rather than at their first
  // play in the middle of a frame.
  if (!engine::Application::isHeadless())
    for (const auto& entry : lib.samples) entry.second->Get();
  // The name must be one listed in Samples(), since at() throws for an unknown key.
  auto clip = [&](const char* name) { return AudioClip::Create(name, lib.samples.at(name)); };
  auto clips = std::make_shared<SoundClips>();
  SFXClips& sfx = clips->sfxClips;
  sfx.buttonClick = clip("buttonClick");
  sfx.winSound = clip("winSound");
  sfx.loseSound = clip("loseSound");
  sfx.ballImpressionSound = clip("ballImpressionSound");
  sfx.racketHitSound = clip("racketHitSound");
  sfx.matchStartSound = clip("matchStartSound");
  sfx.footstep1 = clip("footstep1");
  sfx.footstep2 = clip("footstep2");
  sfx.footstep3 = clip("footstep3");
  sfx.footstep4 = clip("footstep4");
  clips->musicClips.mainMenuMusic = clip("mainMenuMusic");
  clips->musicClips.gamePlayMusic = clip("gamePlayMusic");
  return clips;
}

// Registers a maker function, so the clips are put together when "SoundClips" is loaded and not at
// registration.
void RegisterSounds() { engine::Resources::Register<SoundClips>("SoundClips", [] { return MakeSoundClips(); }); }

}  // namespace content
