#pragma once
// The graphics driver's code in memory. Opening a window maps the driver and what it links (a
// software renderer brings a whole compiler: over 100 MB of code), and the kernel maps file pages
// in blocks around each one touched, so most of what counts as the game's resident memory is
// driver code that never runs. Once the window is up, those mappings are told to hold only the
// pages that run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::driver_code {

struct Mapping {
  std::uintptr_t start = 0, end = 0;
  std::string path;
  bool operator==(const Mapping&) const = default;
};

// The executable mappings of files in a /proc/<pid>/maps listing.
std::vector<Mapping> CodeMappings(std::string_view maps);
// Of the executable file mappings in a /proc/<pid>/smaps listing, those not in `before` and with
// no page written since mapping (a written page is the only copy of what it holds).
std::vector<Mapping> NewUnwrittenCode(const std::vector<Mapping>& before, std::string_view smaps);

// This process's executable mappings now (none where /proc is not readable).
std::vector<Mapping> Current();
// Drops the pages of the code mapped since `before` and asks the kernel to map back only the
// pages that run; the bytes of the mappings told. Failures only leave the pages where they are.
std::size_t MapOnlyPagesThatRun(const std::vector<Mapping>& before);

}  // namespace engine::driver_code
