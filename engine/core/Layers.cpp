/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks; slots
 * without a name hold an empty string.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = name;
}

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed slots would match an empty name, giving 3 with the initial table.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

LayerMask LayerMask::GetMask(std::initializer_list<const char*> names) {
  std::uint32_t bits = 0;
  // An unknown name gives -1, whose Bit is 0, so it adds nothing. "Water" and "UI" give 16 | 32 =
  // 48.
  for (const char* n : names) bits |= Bit(NameToLayer(n));
  return LayerMask(bits);
}

}  // namespace engine
