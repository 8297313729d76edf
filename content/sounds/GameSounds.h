#pragma once
#include <memory>

class SoundClips;

namespace content {

// The game's sounds, drawn by the synthesiser: the effects and the two music loops. The samples
// are drawn once per process; each run gets its own clip objects over them.
std::shared_ptr<SoundClips> MakeSoundClips();

// Registers the "SoundClips" asset.
void RegisterSounds();

}  // namespace content
