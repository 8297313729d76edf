#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

// The run's seedable random source. Draws are uniform.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // [min, max): max itself is never drawn; an empty range gives min.
  static int Range(int min, int max);
  // [min, max], both ends included; crossed bounds are swapped.
  static float Range(float min, float max);
  // [0, 1], both ends included.
  static float value();
  static glm::vec3 insideUnitSphere();
  // A version-4 GUID, 36 lowercase characters.
  static std::string NewGuid();
};

}  // namespace engine
