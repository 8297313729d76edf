#include "engine/render/DriverCode.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/core/Log.h"

namespace engine::driver_code {

namespace {

std::string_view NextField(std::string_view& line) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const size_t end = line.find(' ');
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return field;
}

bool Hex(std::string_view s, std::uintptr_t& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A mapping's header line: "start-end perms offset dev inode [path]". False for other lines
// (an smaps listing's "Key: value" lines).
bool Header(std::string_view line, Mapping& m, bool& executableFile) {
  const std::string_view range = NextField(line);
  const size_t dash = range.find('-');
  if (dash == std::string_view::npos || !Hex(range.substr(0, dash), m.start) || !Hex(range.substr(dash + 1), m.end))
    return false;
  const std::string_view perms = NextField(line);
  NextField(line);  // offset
  NextField(line);  // device
  const std::string_view inode = NextField(line);
  const size_t pathStart = line.find_first_not_of(' ');
  m.path = pathStart == std::string_view::npos ? std::string() : std::string(line.substr(pathStart));
  // Only a file's private code: a file on disk holds every page, so any can be read back.
  executableFile = perms.size() == 4 && perms[0] == 'r' && perms[1] != 'w' && perms[2] == 'x' && perms[3] == 'p' &&
                   inode != "0" && !m.path.empty() && m.path.front() == '/' && m.end > m.start;
  return true;
}

template <class F>
void ForLines(std::string_view text, F f) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    f(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

std::string ReadAll(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<Mapping> CodeMappings(std::string_view maps) {
  std::vector<Mapping> out;
  ForLines(maps, [&](std::string_view line) {
    Mapping m;
    bool code = false;
    if (Header(line, m, code) && code) out.push_back(std::move(m));
  });
  return out;
}

std::vector<Mapping> NewUnwrittenCode(const std::vector<Mapping>& before, std::string_view smaps) {
  std::vector<Mapping> out;
  Mapping current;
  bool candidate = false;
  // Written pages show as private dirty while in memory, as anonymous (copied from the file) and
  // as swap once paged out: a mapping counts only once its listing gives all three, all none.
  constexpr std::string_view kWritten[] = {"Private_Dirty:", "Anonymous:", "Swap:"};
  int unwritten = 0;
  auto close = [&]() {
    if (candidate && unwritten == static_cast<int>(std::size(kWritten)) &&
        std::find(before.begin(), before.end(), current) == before.end())
      out.push_back(current);
    candidate = false;
  };
  ForLines(smaps, [&](std::string_view line) {
    Mapping m;
    bool code = false;
    if (Header(line, m, code)) {
      close();
      current = std::move(m);
      candidate = code;
      unwritten = 0;
      return;
    }
    if (!candidate) return;
    for (std::string_view key : kWritten) {
      if (line.rfind(key, 0) != 0) continue;
      std::string_view value = line.substr(key.size());
      if (NextField(value) == "0") ++unwritten;
      else candidate = false;
    }
  });
  close();
  return out;
}

std::vector<Mapping> Current() { return CodeMappings(ReadAll("/proc/self/maps")); }

std::size_t MapOnlyPagesThatRun(const std::vector<Mapping>& before) {
#if defined(__linux__) && defined(MADV_RANDOM) && defined(MADV_DONTNEED)
  std::size_t told = 0;
  for (const Mapping& m : NewUnwrittenCode(before, ReadAll("/proc/self/smaps"))) {
    void* at = reinterpret_cast<void*>(m.start);
    const std::size_t length = m.end - m.start;
    // No blocks read or mapped around a touched page from now on; then the pages mapped so far
    // go, and those that run come back one by one from the file.
    if (madvise(at, length, MADV_RANDOM) != 0) continue;
    madvise(at, length, MADV_DONTNEED);
    told += length;
  }
  if (told) Log::Info(fmt::format("The graphics driver's code maps only the pages that run ({} MB of code)", told >> 20));
  return told;
#else
  (void)before;
  return 0;
#endif
}

}  // namespace engine::driver_code
