/*
 * Keeps the state of voices and one-shots by arithmetic alone. Voice numbers are indices into
 * voices_, and a number that is closed or out of range is ignored or reads as stopped. Play and
 * PlayOneShot only mark things as sounding; time passes in Advance alone, so a clip ends only if
 * that is called with the elapsed seconds. A one-shot goes into history_ as a lasting record and,
 * if it has samples, into sounding_ until its length has passed.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Enough for any test to read back; a long headless run must not grow without bound.
constexpr std::size_t kHistoryLimit = 1024;

bool Audible(const std::shared_ptr<AudioClip>& clip) { return clip && clip->sampleCount() > 0; }
}  // namespace

// The pointer aims into voices_, so it must not be kept across OpenVoice, whose push_back may move
// the storage.
SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].open) return nullptr;
  return &voices_[voice];
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const {
  return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

int SilentAudioBackend::OpenVoice() {
  // The lowest closed slot is reused first: with 0, 1 and 2 open, closing 1 makes the next call
  // return 1 again.
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].open) {
      voices_[i] = Voice{};
      voices_[i].open = true;
      return static_cast<int>(i);
    }
  voices_.push_back(Voice{});
  voices_.back().open = true;
  return static_cast<int>(voices_.size() - 1);
}

void SilentAudioBackend::CloseVoice(int voice) {
  if (Voice* v = Find(voice)) *v = Voice{};
  // The voice's one-shots go too, or the next owner of the same number would count them as its
  // own.
  sounding_.erase(std::remove_if(sounding_.begin(), sounding_.end(), [voice](const OneShot& s) { return s.voice == voice; }),
                  sounding_.end());
}

void SilentAudioBackend::Play(int voice, const std::shared_ptr<AudioClip>& clip, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  v->clip = clip;
  v->loop = loop;
  v->position = 0;
  v->paused = false;
  // Only a clip with samples counts as playing, which lets Advance use the clip of a playing voice
  // without a null check.
  v->playing = Audible(clip);
}

void SilentAudioBackend::Stop(int voice) {
  if (Voice* v = Find(voice)) {
    v->playing = false;
    v->paused = false;
    v->position = 0;
  }
}

void SilentAudioBackend::Pause(int voice) {
  if (Voice* v = Find(voice); v && v->playing) v->paused = true;
}

void SilentAudioBackend::Resume(int voice) {
  if (Voice* v = Find(voice)) v->paused = false;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing && !v->paused;
}

bool SilentAudioBackend::IsPaused(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing && v->paused;
}

void SilentAudioBackend::PlayOneShot(int voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  const Voice* v = Find(voice);
  if (!v || !clip) return;
  // The voice's volume is copied here, so a later SetVolume leaves this shot's record as it was.
  OneShot shot{voice, clip, volumeScale, v->volume, 0};
  if (history_.size() >= kHistoryLimit) history_.erase(history_.begin());
  history_.push_back(shot);
  if (Audible(clip)) sounding_.push_back(shot);
}

int SilentAudioBackend::OneShotsPlaying(int voice) const {
  return static_cast<int>(std::count_if(sounding_.begin(), sounding_.end(), [voice](const OneShot& s) { return s.voice == voice; }));
}

void SilentAudioBackend::Advance(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0)) return;
  for (Voice& v : voices_) {
    if (!v.open || !v.playing || v.paused) continue;
    const double length = v.clip->length();
    v.position += seconds;
    if (v.position < length) continue;
    if (v.loop) {
      // The overshoot is kept: a 1 s loop at 0.9 s advanced by 0.25 s lands at 0.15 s, and a step
      // of several lengths wraps just as well.
      v.position = std::fmod(v.position, length);
    } else {
      v.playing = false;
      v.position = 0;
    }
  }
  // One-shots run on even while their voice is paused or stopped.
  for (OneShot& s : sounding_) s.played += seconds;
  sounding_.erase(std::remove_if(sounding_.begin(), sounding_.end(),
                                 [](const OneShot& s) { return s.played >= s.clip->length(); }),
                  sounding_.end());
}

double SilentAudioBackend::position(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing ? v->position : 0;
}

float SilentAudioBackend::volume(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0;
}

}  // namespace engine
