/*
 * Plays clips through SDL_mixer, with the channels split in two: the low ones belong to voices,
 * where voice id and channel number are the same, and a tagged pool above them serves one-shots.
 * Play and PlayOneShot get a chunk from ChunkFor, which builds it once per clip and caches it,
 * then set the volume and start the channel. The owners_ table links a pool channel to its voice,
 * so volume changes and closing reach the one-shots. Advance frees the chunks of clips that no
 * longer exist.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
constexpr int kFrequency = 44100;
// Nothing is panned, so one channel sounds the same as two, and the clips (mono) can be played
// as they are instead of as a stereo copy twice their size.
constexpr int kOutputChannels = 1;
constexpr int kBufferFrames = 1024;
constexpr int kFirstVoiceCount = 8;
constexpr int kPoolChannels = 24;
constexpr int kPoolTag = 1;

int MixerVolume(float v) {
  // Written this way round so that NaN gives 0 too. With SDL_mixer's maximum of 128, 0.5 becomes
  // 64, and 1.5 is capped at 128.
  if (!(v > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

// Lowest byte first, whatever the machine's own order: 44100 is 0xAC44, so four bytes come out as
// 44 AC 00 00.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A WAV file in memory, so SDL_mixer converts the clip to the device's format itself.
std::vector<std::uint8_t> WavBytes(const AudioClip& clip) {
  const auto& samples = clip.samples();
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  const char* riff = "RIFF";
  out.insert(out.end(), riff, riff + 4);
  // The RIFF size leaves out its own 8 leading bytes, hence 36 and not 44. One second at 44100 has
  // 88200 data bytes and writes 88236 here.
  PutLE(out, 36 + dataBytes, 4);
  const char* wavefmt = "WAVEfmt ";
  out.insert(out.end(), wavefmt, wavefmt + 8);
  PutLE(out, 16, 4);                                  // format block size
  PutLE(out, 1, 2);                                   // PCM
  PutLE(out, 1, 2);                                   // mono
  PutLE(out, static_cast<std::uint32_t>(clip.sampleRate()), 4);
  PutLE(out, static_cast<std::uint32_t>(clip.sampleRate()) * 2, 4);  // bytes per second
  PutLE(out, 2, 2);                                   // bytes per frame
  PutLE(out, 16, 2);                                  // bits per sample
  const char* data = "data";
  out.insert(out.end(), data, data + 4);
  PutLE(out, dataBytes, 4);
  for (std::int16_t s : samples) PutLE(out, static_cast<std::uint16_t>(s), 2);
  return out;
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* whyNot) {
  auto fail = [whyNot](const char* error) {
    if (whyNot) *whyNot = error && *error ? error : "unknown error";
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    // Copied before the subsystem shuts down, because the returned pointer refers to SDL's own
    // error storage.
    std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(error.c_str());
  }
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::MixerAudioBackend() {
  Uint16 format = 0;
  // Zeros match no clip's format, so ChunkFor then takes the converting path.
  if (Mix_QuerySpec(&frequency_, &format, &channels_) == 0) frequency_ = channels_ = 0;
  s16_ = format == AUDIO_S16SYS;
  voices_.resize(kFirstVoiceCount);
  ApplyPool();
}

MixerAudioBackend::~MixerAudioBackend() {
  // Channels stop before their chunks are freed, and the chunks go before the device closes. The
  // quit pairs with the init in Open.
  Mix_HaltChannel(-1);
  for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::ApplyPool() {
  // With 8 voices the pool takes channels 8 to 31, 32 in total.
  const int total = poolStart() + kPoolChannels;
  Mix_AllocateChannels(total);
  Mix_ReserveChannels(poolStart());
  // Clears the pool tag from channels that have just become voices, so a one-shot cannot be placed
  // on them.
  Mix_GroupChannels(0, poolStart() - 1, -1);
  Mix_GroupChannels(poolStart(), total - 1, kPoolTag);
  // Ownership is wiped as channel numbers change meaning, so pool channels must be silent before
  // this runs.
  owners_.assign(static_cast<size_t>(total), Owner{});
}

void MixerAudioBackend::GrowVoices() {
  // The pool moves up to make room; its one-shots were fire-and-forget and are cut.
  Mix_HaltGroup(kPoolTag);
  // Going from 8 to 16 voices turns channels 8 to 15 from pool into voices, while the existing
  // voices keep their ids and go on playing.
  voices_.resize(voices_.size() * 2);
  ApplyPool();
}

bool MixerAudioBackend::Valid(int voice) const {
  return voice >= 0 && voice < poolStart() && voices_[static_cast<size_t>(voice)].open;
}

int MixerAudioBackend::OpenVoice() {
  for (int i = 0; i < poolStart(); ++i)
    if (!voices_[static_cast<size_t>(i)].open) {
      // A reused voice starts at full volume, so the last owner's setting does not carry over.
      voices_[static_cast<size_t>(i)] = Voice{true, 1};
      Mix_Volume(i, MIX_MAX_VOLUME);
      return i;
    }
  // The old pool start becomes the first new voice, so it has to be read before growing.
  const int id = poolStart();
  GrowVoices();
  voices_[static_cast<size_t>(id)] = Voice{true, 1};
  Mix_Volume(id, MIX_MAX_VOLUME);
  return id;
}

void MixerAudioBackend::CloseVoice(int voice) {
  if (!Valid(voice)) return;
  Mix_HaltChannel(voice);
  voices_[static_cast<size_t>(voice)] = Voice{};
  for (int ch = poolStart(); ch < static_cast<int>(owners_.size()); ++ch)
    if (owners_[static_cast<size_t>(ch)].voice == voice) {
      Mix_HaltChannel(ch);
      // Without this, a later voice given the same id would count and control these channels.
      owners_[static_cast<size_t>(ch)] = Owner{};
    }
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->sampleCount() == 0) return nullptr;
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) {
    // The map is keyed by address, which a new clip can reuse after the old one is freed. The weak
    // pointer tells the two apart.
    if (it->second.clip.lock() == clip) return it->second.chunk;
    Release(it->second);  // a new clip where a freed one used to be
    chunks_.erase(it);
  }
  // Samples can be used untouched only if the device matches in format, channel count and rate;
  // any other case goes through a WAV copy that SDL_mixer converts.
  if (s16_ && channels_ == 1 && frequency_ == clip->sampleRate()) {
    // Read in place: the chunk does not own the samples, the cache keeps them alive.
    auto samples = clip->sharedSamples();
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples->data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples->size() * sizeof(std::int16_t)));
    if (!chunk) return nullptr;
    chunks_[clip.get()] = Cached{clip, chunk, std::move(samples)};
    return chunk;
  }
  const std::vector<std::uint8_t> wav = WavBytes(*clip);
  // The final 1 makes SDL_mixer close the stream. The chunk has its own converted buffer, so the
  // WAV bytes may go when this function returns.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) return nullptr;
  chunks_[clip.get()] = Cached{clip, chunk, nullptr};
  return chunk;
}

void MixerAudioBackend::Release(Cached& cached) {
  // A channel still reading the chunk must stop before it is freed, and the in-place samples are
  // let go last because the chunk points into them.
  for (int ch = 0; ch < static_cast<int>(owners_.size()); ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == cached.chunk) Mix_HaltChannel(ch);
  Mix_FreeChunk(cached.chunk);
  cached.chunk = nullptr;
  cached.inPlace.reset();
}

void MixerAudioBackend::Play(int voice, const std::shared_ptr<AudioClip>& clip, bool loop) {
  if (!Valid(voice)) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) {
    // A null or empty clip still stops what the voice was playing.
    Mix_HaltChannel(voice);
    return;
  }
  Mix_Volume(voice, MixerVolume(voices_[static_cast<size_t>(voice)].volume));
  Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Stop(int voice) {
  if (Valid(voice)) Mix_HaltChannel(voice);
}

void MixerAudioBackend::Pause(int voice) {
  // Mix_Playing also counts paused channels, which is why IsPlaying and IsPaused both ask
  // Mix_Paused as well.
  if (!Valid(voice) || !Mix_Playing(voice)) return;
  // SDL_mixer marks a pause with the tick count, so a pause in the very first millisecond
  // after start-up would not hold.
  if (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Pause(voice);
}

void MixerAudioBackend::Resume(int voice) {
  if (Valid(voice)) Mix_Resume(voice);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
  if (!Valid(voice)) return;
  voices_[static_cast<size_t>(voice)].volume = volume;
  Mix_Volume(voice, MixerVolume(volume));
  for (int ch = poolStart(); ch < static_cast<int>(owners_.size()); ++ch) {
    const Owner& o = owners_[static_cast<size_t>(ch)];
    // Finished one-shots keep their owner entry, so the playing test skips them. A voice at 0.5
    // with scale 0.5 gives 0.25, or 32.
    if (o.voice == voice && Mix_Playing(ch)) Mix_Volume(ch, MixerVolume(volume * o.scale));
  }
}

bool MixerAudioBackend::IsPlaying(int voice) const {
  return Valid(voice) && Mix_Playing(voice) && !Mix_Paused(voice);
}

bool MixerAudioBackend::IsPaused(int voice) const {
  return Valid(voice) && Mix_Playing(voice) && Mix_Paused(voice);
}

void MixerAudioBackend::PlayOneShot(int voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!Valid(voice)) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int ch = Mix_GroupAvailable(kPoolTag);
  // With all 24 pool channels busy, the one-shot started longest ago is cut to make room,
  // whichever voice it belongs to.
  if (ch < 0) {
    ch = Mix_GroupOldest(kPoolTag);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
  }
  // A scale above 1 is kept, so it can lift a quiet voice: 0.25 times 2 plays at 0.5.
  const float scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f;
  owners_[static_cast<size_t>(ch)] = Owner{voice, scale};
  Mix_Volume(ch, MixerVolume(voices_[static_cast<size_t>(voice)].volume * scale));
  Mix_PlayChannel(ch, chunk, 0);
}

int MixerAudioBackend::OneShotsPlaying(int voice) const {
  int n = 0;
  for (int ch = poolStart(); ch < static_cast<int>(owners_.size()); ++ch)
    if (owners_[static_cast<size_t>(ch)].voice == voice && Mix_Playing(ch)) ++n;
  return n;
}

void MixerAudioBackend::Advance(double) {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    // The cache holds clips weakly, so dropping the last reference to a clip also stops any sound
    // still playing from it, at the next call.
    if (it->second.clip.expired()) {
      Release(it->second);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
