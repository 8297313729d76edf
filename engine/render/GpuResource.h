#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Something the renderer uploads to the graphics card. The card's copy is found by key and
// refreshed when the version moves on; a destroyed resource leaves its key for the renderer to free.
class GpuResource {
 public:
  GpuResource();
  virtual ~GpuResource();
  GpuResource(const GpuResource&) = delete;
  GpuResource& operator=(const GpuResource&) = delete;

  std::uint64_t gpuKey() const { return gpuKey_; }
  std::uint32_t gpuVersion() const { return gpuVersion_; }
  // Marks the data as changed, so the next draw uploads it again.
  void MarkDirty() { ++gpuVersion_; }

  // Keys of resources gone since the last call (the renderer frees their card copies).
  static std::vector<std::uint64_t> TakeReleased();
  // Set while a renderer owns a graphics context; keys are only kept for it.
  static void SetContextAlive(bool alive);

 private:
  std::uint64_t gpuKey_;
  std::uint32_t gpuVersion_ = 1;
};

}  // namespace engine
