/*
 * Gives each resource a key from a counter that only goes up, starting at 1. Keys of destroyed
 * resources queue up while a context is alive; TakeReleased swaps the queue out, so each is handed
 * over once.
 */
#include "engine/render/GpuResource.h"

namespace engine {

namespace {
std::uint64_t g_nextKey = 1;
bool g_contextAlive = false;
std::vector<std::uint64_t>& Released() {
  static std::vector<std::uint64_t> r;
  return r;
}
}  // namespace

GpuResource::GpuResource() : gpuKey_(g_nextKey++) {}

GpuResource::~GpuResource() {
  if (g_contextAlive) Released().push_back(gpuKey_);
}

std::vector<std::uint64_t> GpuResource::TakeReleased() {
  std::vector<std::uint64_t> out;
  out.swap(Released());
  return out;
}

void GpuResource::SetContextAlive(bool alive) {
  g_contextAlive = alive;
  if (!alive) Released().clear();
}

}  // namespace engine
