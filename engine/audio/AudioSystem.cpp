/*
 * Picks the sound output in the constructor and passes it real time each frame. A headless run
 * goes straight to the silent backend without a log line.
 */
#include "engine/audio/AudioSystem.h"

#include <fmt/format.h>

#include <string>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() {
  if (!Application::isHeadless()) {
    std::string why;
    if (auto mixer = MixerAudioBackend::Open(&why)) {
      backend_ = std::move(mixer);
      audible_ = true;
    } else {
      Log::Info(fmt::format("Sound is off: the audio device did not open ({})", why));
    }
  }
  // Also covers a device that failed to open, so backend_ is never null and backend() can
  // dereference it.
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::BeginFrame() { backend_->Advance(Time::unscaledDeltaTime()); }

}  // namespace engine
