/*
 * Turns a fatal signal into a text report and then lets the same signal end the process. Install
 * copies the folder and version into fixed buffers and registers OnFatalSignal, which reads those
 * buffers, so no caller's string has to be alive at the crash. The handler writes the header, the
 * stack trace and the recent log lines in that order, and goes on to Die whether or not the file
 * could be opened. StackTraceHere works apart from this and needs no Install.
 */
#include "engine/diag/CrashHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <backward.hpp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
char g_folder[1024] = {};
char g_version[64] = {};
bool g_installed = false;
// A fault of another kind while the report is being written enters the handler again; this flag
// then sends it straight to Die.
volatile sig_atomic_t g_entered = 0;
std::vector<char> g_altStack;

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "segmentation fault";
    case SIGABRT: return "abort";
    case SIGBUS: return "bus error";
    case SIGFPE: return "floating-point exception";
    case SIGILL: return "illegal instruction";
  }
  return "signal";
}

// Returns the program counter saved at the signal, so the trace can start at the faulting
// instruction and not inside the handler. Null makes the caller fall back to load_here.
void* FaultAddress(void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  if (!uc) return nullptr;
#if defined(__x86_64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.pc);
#elif defined(__i386__)
  return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_EIP]);
#else
  return nullptr;
#endif
}

// Should raise return, _exit still ends the process, with 128 + 11 = 139 for a SIGSEGV on Linux.
void Die(int sig) {
  // The handler was reset on entry: raising again ends the process with the signal itself.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  ::_exit(128 + sig);
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  if (g_entered) Die(sig);
  g_entered = 1;
  // Writing the report must never keep a dying game alive: if anything below hangs (a fault
  // inside the runtime that raised the signal, a full disk), the alarm ends the process.
  ::alarm(20);
  ::mkdir(g_folder, 0700);
  char stamp[32] = "unknown-time";
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (::gmtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  char path[1200];
  std::snprintf(path, sizeof path, "%s/%s%s-%d.txt", g_folder, CrashHandler::kPrefix, stamp, static_cast<int>(::getpid()));
  // O_EXCL makes the open fail if the path already exists, so an earlier report is not
  // overwritten.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  FILE* out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (out) {
    std::fprintf(out, "Pickleball crash report\nVersion: %s\nSignal: %d (%s)\nTime: %s\n", g_version, sig,
                 SignalName(sig), stamp);
    // For these two signals si_addr is the memory address accessed; for SIGFPE and SIGILL it is
    // the instruction's.
    if (info && (sig == SIGSEGV || sig == SIGBUS)) std::fprintf(out, "Address: %p\n", info->si_addr);
    std::fputs("\nStack trace:\n", out);
    backward::StackTrace trace;
    if (void* pc = FaultAddress(context))
      trace.load_from(pc, 48, context, info ? info->si_addr : nullptr);
    else
      trace.load_here(48, context, info ? info->si_addr : nullptr);
    backward::Printer printer;
    printer.color_mode = backward::ColorMode::never;
    printer.address = true;
    printer.object = false;
    printer.snippet = false;
    printer.print(trace, out);
    std::fputs("\nLast log lines:\n", out);
    // The log lines go to the descriptor directly, past the buffer of out; without this flush they
    // could land ahead of the trace.
    std::fflush(out);
    Log::WriteRecentLinesUnsafe(fd);
    std::fclose(out);
    std::fprintf(stderr, "pickleball: fatal %s; crash report written to %s\n", SignalName(sig), path);
  } else {
    std::fprintf(stderr, "pickleball: fatal %s; could not write a crash report in %s\n", SignalName(sig), g_folder);
  }
  Die(sig);
}

// Cuts src to size - 1 bytes and terminates it: a 70-byte version keeps its first 63. The size
// must be at least 1, or size - 1 wraps.
void CopyInto(char* dst, size_t size, const std::string& src) {
  const size_t n = std::min(src.size(), size - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}
}  // namespace

void CrashHandler::Install(const std::string& folder, const std::string& version) {
  CopyInto(g_folder, sizeof g_folder, folder);
  CopyInto(g_version, sizeof g_version, version);
  // A stack overflow leaves no stack to run the handler on: give it its own.
  if (g_altStack.empty()) {
    // The kernel keeps the pointer given to sigaltstack, so this buffer must not be resized or
    // freed afterwards.
    g_altStack.resize(256 * 1024);
    stack_t ss{};
    ss.ss_sp = g_altStack.data();
    ss.ss_size = g_altStack.size();
    ::sigaltstack(&ss, nullptr);
  }
  struct sigaction sa {};
  sa.sa_sigaction = &OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  // SA_NODEFER leaves the signal unblocked inside the handler, so the raise in Die takes effect at
  // once.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
  for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
  g_installed = true;
}

bool CrashHandler::installed() { return g_installed; }

std::string CrashHandler::StackTraceHere() {
  backward::StackTrace trace;
  trace.load_here(32);
  trace.skip_n_firsts(2);  // the loader and this function
  backward::Printer printer;
  printer.color_mode = backward::ColorMode::never;
  printer.address = true;
  printer.snippet = false;
  std::ostringstream out;
  printer.print(trace, out);
  return out.str();
}

}  // namespace engine
