#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/render/DriverCode.h"

using engine::driver_code::Mapping;

namespace {

// One mapping of an smaps listing, with its written-page count (none leaves the line out).
std::string Entry(const char* header, const char* dirtyKb, const char* swapKb = "0") {
  std::string s = std::string(header) + "\nSize:               1024 kB\nRss:                 512 kB\n";
  if (dirtyKb) s += std::string("Private_Dirty:  ") + dirtyKb + " kB\nAnonymous:      " + dirtyKb + " kB\n";
  return s + "Swap:           " + swapKb + " kB\nVmFlags: rd ex mr mw me\n";
}

}  // namespace

TEST(DriverCodeTest, OnlyNewCodeOfFilesWithNoPageWrittenIsTold) {
  const std::string smaps =
      Entry("7f0000000000-7f0000100000 r-xp 00001000 fe:00 11     /usr/lib/libc.so.6", "0") +
      Entry("7f1000000000-7f1006000000 r-xp 00000000 fe:00 22     /usr/lib/libLLVM-15.so.1", "0") +
      // Its relocated data: written, and not code.
      Entry("7f1006000000-7f1006800000 r--p 06000000 fe:00 22     /usr/lib/libLLVM-15.so.1", "8292") +
      // Code patched in place holds the only copy of its patched pages.
      Entry("7f2000000000-7f2000200000 r-xp 00000000 fe:00 33     /usr/lib/libpatched.so", "8") +
      // ... also once those pages are paged out.
      Entry("7f2100000000-7f2100200000 r-xp 00000000 fe:00 34     /usr/lib/libswapped.so", "0", "8") +
      Entry("7f3000000000-7f3000010000 rwxp 00000000 fe:00 44     /usr/lib/libwritable.so", "0") +
      // Code made at run time (a shader compiled to machine code) has no file to come back from.
      Entry("7f4000000000-7f4000010000 r-xp 00000000 00:00 0", "0") +
      Entry("7ffd00000000-7ffd00002000 r-xp 00000000 00:00 0      [vdso]", "0") +
      Entry("7f5000000000-7f5000400000 r-xp 00000000 fe:00 55     /usr/lib/dri/swrast_dri.so", "0") +
      // A listing cut before it says what was written.
      Entry("7f6000000000-7f6000010000 r-xp 00000000 fe:00 66     /usr/lib/libcut.so", nullptr);
  const std::vector<Mapping> before{{0x7f0000000000, 0x7f0000100000, "/usr/lib/libc.so.6"}};
  const std::vector<Mapping> told = engine::driver_code::NewUnwrittenCode(before, smaps);
  const std::vector<Mapping> expected{{0x7f1000000000, 0x7f1006000000, "/usr/lib/libLLVM-15.so.1"},
                                      {0x7f5000000000, 0x7f5000400000, "/usr/lib/dri/swrast_dri.so"}};
  EXPECT_EQ(told, expected);
}

TEST(DriverCodeTest, CodeDroppedFromMemoryStillRuns) {
  const std::vector<Mapping> code = engine::driver_code::Current();
  ASSERT_FALSE(code.empty());
  EXPECT_TRUE(std::any_of(code.begin(), code.end(), [](const Mapping& m) { return m.path.find("libc") != std::string::npos; }));
  // Nothing new since the list was taken: nothing is told.
  EXPECT_EQ(engine::driver_code::MapOnlyPagesThatRun(code), 0u);
  // Every library's code and this program's own, dropped while running: it comes back as it runs.
  EXPECT_GT(engine::driver_code::MapOnlyPagesThatRun({}), 0u);
  std::vector<int> values(1000);
  std::iota(values.rbegin(), values.rend(), 0);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(std::to_string(values.back()), "999");
}
