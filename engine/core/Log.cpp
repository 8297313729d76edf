/*
 * Takes each line through Write, which escapes it, echoes it to stderr if asked, stores it in a
 * ring of recent lines and then delivers it to the listeners. On another thread the first steps
 * happen at once, while delivery is posted to the main thread. The ring and the echo have a mutex
 * each; the listener list and g_inWrite have none and rely on being used from the main thread.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/MainThread.h"

namespace engine {

namespace {
struct Entry {
  int id;
  Log::Listener fn;
};
std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}
// Not rewound by ResetListeners, so an id kept from an earlier run cannot remove a newer listener.
int g_nextId = 1;
bool g_stderr = false;
bool g_inWrite = false;
// Static initialisation runs on the thread that starts the program.
const std::thread::id g_mainThread = std::this_thread::get_id();

// The recent lines live in fixed buffers so that a crash handler can read them without
// allocating; a longer line is cut.
constexpr size_t kRecentWidth = 240;
struct Recent {
  std::mutex mutex;
  std::array<std::array<char, kRecentWidth>, Log::kRecentLines> lines{};
  int next = 0;
  int count = 0;
};
Recent& RecentRing() {
  static Recent r;
  return r;
}
void Remember(LogType type, std::string_view text) {
  Recent& r = RecentRing();
  std::lock_guard lock(r.mutex);
  auto& slot = r.lines[static_cast<size_t>(r.next)];
  const std::string line = fmt::format("[{}] {}", Log::Label(type), text);
  // One byte is kept for the terminator: a 300-byte line is stored as its first 239 bytes.
  const size_t n = std::min(line.size(), kRecentWidth - 1);
  std::memcpy(slot.data(), line.data(), n);
  slot[n] = '\0';
  // Once the ring is full, next is also the oldest line, the one to be overwritten.
  r.next = (r.next + 1) % Log::kRecentLines;
  if (r.count < Log::kRecentLines) ++r.count;
}

std::mutex& StderrMutex() {
  static std::mutex m;
  return m;
}

std::string Trace(const std::source_location& w) {
  return fmt::format("at {} ({}:{})", w.function_name(), w.file_name(), w.line());
}
// A line logged from inside a listener is still echoed and stored, because Write does both before
// calling this; only its delivery is dropped.
void Deliver(LogType type, const std::string& text, const std::string& stackTrace) {
  // A listener that logs must not recurse into itself.
  if (g_inWrite) return;
  g_inWrite = true;
  // Iterating over a copy lets a listener subscribe or unsubscribe during the call. One removed
  // midway still receives this line.
  auto snapshot = Listeners();
  for (auto& e : snapshot) e.fn(text, stackTrace, type);
  g_inWrite = false;
}
}  // namespace

const char* Log::Label(LogType t) {
  switch (t) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Assertion: return "assertion";
    case LogType::Exception: return "exception";
  }
  return "?";
}

// The default argument is evaluated at the call site, so the trace names the caller of Info and
// not this function.
void Log::Info(std::string_view text, std::source_location where) { Write(LogType::Info, text, Trace(where)); }
void Log::Warning(std::string_view text, std::source_location where) { Write(LogType::Warning, text, Trace(where)); }
void Log::Error(std::string_view text, std::source_location where) { Write(LogType::Error, text, Trace(where)); }
void Log::Exception(std::string_view text, std::source_location where) {
  Write(LogType::Exception, text, Trace(where));
}
void Log::Assert(std::string_view text, std::source_location where) { Write(LogType::Assertion, text, Trace(where)); }

std::string Log::EscapeControls(std::string_view text) {
  // Nearly every line has nothing to escape: it is then copied whole.
  const auto plain = [&text] {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) return false;
      if (c == 0xc2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9f) return false;
      }
    }
    return true;
  };
  if (plain()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Zero at the end of the text fails the range test below, so a final lone 0xc2 is copied
    // unchanged.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // The C1 controls (U+0080 to U+009F) steer terminals as the C0 ones do.
      out += fmt::format("\\u{:04x}", next);
      // The second byte is already part of the escape; without this step it would also be copied
      // as a stray byte.
      ++i;
    } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

void Log::Write(LogType type, std::string_view rawText, std::string_view stackTrace) {
  // Lines carry names and file contents from outside; none may drive the terminal or a viewer.
  const std::string text = EscapeControls(rawText);
  if (g_stderr) {
    std::lock_guard lock(StderrMutex());
    std::fprintf(stderr, "[%s] %s\n", Label(type), text.c_str());
  }
  // Stored before the thread check, so a worker's line can reach a crash report even if the main
  // thread never gets to deliver it.
  Remember(type, text);
  // The posted call runs later, when the caller's buffers may be gone, so it captures its own
  // strings instead of the views.
  if (std::this_thread::get_id() != g_mainThread) {
    // Listeners are game code that expects the main thread: hand the line over.
    MainThread::Post([type, text, s = std::string(stackTrace)] { Deliver(type, text, s); });
    return;
  }
  Deliver(type, text, std::string(stackTrace));
}

int Log::Subscribe(Listener listener) {
  Listeners().push_back({g_nextId, std::move(listener)});
  return g_nextId++;
}

void Log::Unsubscribe(int id) {
  auto& l = Listeners();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->id == id) {
      // Erasing invalidates the iterator, so the loop must end here; ids are unique, so there is
      // no second match. An unknown id changes nothing.
      l.erase(it);
      return;
    }
}

void Log::SetStderr(bool on) { g_stderr = on; }
bool Log::stderrEnabled() { return g_stderr; }
void Log::ResetListeners() { Listeners().clear(); }

std::vector<std::string> Log::RecentLines() {
  Recent& r = RecentRing();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> out;
  for (int i = 0; i < r.count; ++i) {
    // Adding kRecentLines keeps the left side of % from going negative. With next 3 and count 40,
    // i = 0 gives slot 3, the oldest, and i = 39 gives slot 2, the newest.
    const int at = (r.next - r.count + i + kRecentLines) % kRecentLines;
    out.emplace_back(r.lines[static_cast<size_t>(at)].data());
  }
  return out;
}

void Log::WriteRecentLinesUnsafe(int fd) {
  Recent& r = RecentRing();
  for (int i = 0; i < r.count; ++i) {
    const int at = (r.next - r.count + i + kRecentLines) % kRecentLines;
    const char* line = r.lines[static_cast<size_t>(at)].data();
    // The length is bounded by the slot's width, so a line caught half-written, with no terminator
    // yet, cannot run the read past its buffer.
    ssize_t ignored = ::write(fd, line, ::strnlen(line, kRecentWidth));
    ignored = ::write(fd, "\n", 1);
    (void)ignored;
  }
}

}  // namespace engine
