#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Run.h"

namespace engine {

// The run's sound output. The backend is chosen once, when the system is first used: the audio
// device through SDL_mixer when the game has a window and a device opens, else the silent
// backend (one info line says why). Backends advance on real time: a paused game's sound plays on.
class AudioSystem final : public System {
 public:
  AudioSystem();
  ~AudioSystem() override;
  void BeginFrame() override;

  AudioBackend& backend() { return *backend_; }
  // True when sound reaches a device.
  bool audible() const { return audible_; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  bool audible_ = false;
};

}  // namespace engine
