/*
 * Serves every draw from one shared 64-bit Mersenne Twister, so a seed fixes the whole sequence
 * and an added or reordered draw shifts all later ones.
 */
#include "engine/core/Random.h"

#include <fmt/format.h>

#include <random>

#include "engine/core/Run.h"

namespace engine {

namespace {
constexpr std::uint64_t kDefaultSeed = 20261227;
std::mt19937_64& Rng() {
  static std::mt19937_64 rng(kDefaultSeed);
  return rng;
}
const bool g_reset = Run::OnReset([] { Rng().seed(kDefaultSeed); });

// 2^24 + 1 equally likely steps over [0, 1], so both ends can come up.
double Unit() {
  constexpr std::uint64_t kSteps = 1u << 24;
  std::uint64_t k = Rng()() % (kSteps + 1);
  return static_cast<double>(k) / static_cast<double>(kSteps);
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Rng().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both bounds, hence the - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
  return static_cast<int>(d(Rng()));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  return static_cast<float>(min + (static_cast<double>(max) - min) * Unit());
}

float Random::value() { return static_cast<float>(Unit()); }

glm::vec3 Random::insideUnitSphere() {
  // Points of the cube outside the ball are redrawn, so the number of draws used varies.
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
}

std::string Random::NewGuid() {
  std::uint64_t a = Rng()(), b = Rng()();
  // Sets the version digit to 4; the next line makes the fourth group start with 8, 9, a or b.
  a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF, b >> 48,
                     b & 0xFFFFFFFFFFFFull);
}

}  // namespace engine
