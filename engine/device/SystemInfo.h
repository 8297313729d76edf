#pragma once

namespace engine {

// What the machine the game runs on offers.
class SystemInfo {
 public:
  // Physical memory in megabytes.
  static int systemMemorySize();
  // Makes systemMemorySize report this value for the rest of the run (tests); negative undoes it.
  static void SetSystemMemorySizeForTesting(int megabytes);
};

}  // namespace engine
