/*
 * Reports the memory size SDL gives unless a non-negative override is set; a run reset puts that
 * back to -1.
 */
#include "engine/device/SystemInfo.h"

#include <SDL.h>

#include "engine/core/Run.h"

namespace engine {

namespace {
int g_override = -1;
const bool g_reset = Run::OnReset([] { g_override = -1; });
}  // namespace

int SystemInfo::systemMemorySize() { return g_override >= 0 ? g_override : SDL_GetSystemRAM(); }

void SystemInfo::SetSystemMemorySizeForTesting(int megabytes) { g_override = megabytes; }

}  // namespace engine
