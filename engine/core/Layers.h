#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

// The 32 named layers and masks over them. Names are project settings, set once at start-up.
class LayerMask {
 public:
  LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
  std::uint32_t value = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }

  static void SetLayerName(int layer, const std::string& name);
  // -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  static LayerMask GetMask(std::initializer_list<const char*> names);
  // The bit of one layer; 0 for an index outside 0..31.
  static std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

}  // namespace engine
