#include "data/PlayerProfile.h"

#include <cstdint>
#include <random>

#include <fmt/format.h>

namespace {
// From the system's entropy rather than the game's seeded generator: a seeded run must still
// give every launch its own identifier, and must not shift the game's own draws.
std::string NewPlayerID() {
  std::random_device device;
  auto draw64 = [&device] { return (std::uint64_t{device()} << 32) | device(); };
  std::uint64_t a = draw64(), b = draw64();
  a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // the standard variant
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF, b >> 48,
                     b & 0xFFFFFFFFFFFFull);
}
}  // namespace

PlayerProfile::PlayerProfile(std::optional<std::string> playerName)
    : PlayerName(std::move(playerName)), playerID_(NewPlayerID()), stats(std::make_shared<PlayerStats>()) {}
