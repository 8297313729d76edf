#pragma once
#include <memory>

class SoundClips;

namespace content {

// The game's sounds, drawn by the synthesiser: the effects and the two music loops. The samples
// are drawn once per process; each run gets its own clip objects over them.
std::shared_ptr<SoundClips> MakeSoundClips();

// Starts drawing the samples on a thread of their own, so a window's first frames need not wait
// for them (the first MakeSoundClips waits for what is left); at most once per process.
void DrawSoundsInBackground();

// Registers the "SoundClips" asset.
void RegisterSounds();

}  // namespace content
