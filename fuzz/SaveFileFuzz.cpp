// The save file is whatever stands in the data folder: any bytes must read as a record or be
// refused, and what the game then writes must read back as the same record.
#include <cstdint>
#include <string>

#include "data/SaveSystem.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto record = SaveSystem::FromJsonText(text);
  if (!record) return 0;
  const std::string written = SaveSystem::ToJsonText(*record);
  auto again = SaveSystem::FromJsonText(written);
  if (!again) __builtin_trap();
  if (SaveSystem::ToJsonText(*again) != written) __builtin_trap();
  return 0;
}
