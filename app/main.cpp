// The game's executable: parses the command line, builds the start-up scene and runs frames,
// headless with a fixed step or in a window.
#include <fmt/format.h>

#include <chrono>
#include <charconv>
#include <cmath>
#include <csignal>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/LuckyShot.h"
#include "content/Match.h"
#include "content/art/Palette.h"
#include "content/sounds/GameSounds.h"
#include "GameVersion.h"
#include "engine/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/online/Http.h"
#include "engine/core/FindObjects.h"
#include "engine/diag/CrashHandler.h"
#include "engine/render/Renderer.h"
#include "match/GameManager.h"
#include "match/MatchLinks.h"
#include "data/RuntimeVariables.h"
#include "match/UIManager.h"
#include "modes/LuckyShot.h"
#include "services/OnlineServices.h"
#include "services/DebugGUIOnGUI.h"
#include "services/LogManager.h"
#include "tools/Autopilot.h"
#include "tools/MenuAutopilot.h"

namespace {

// Goes to stdout for --help and, after the error line, to stderr for a bad argument. Each option
// listed here has its own branch in Parse, so the two have to change together.
constexpr const char* kUsage =
    "usage: pickleball [options]\n"
    "  --headless         no window, no sound card\n"
    "  --dt S             headless frame step in seconds (default 1/64)\n"
    "  --seed N           seed of the random source\n"
    "  --data-dir DIR     folder of the save file (default: the XDG data folder)\n"
    "  --scene NAME       scene to start in after the start-up scene (default: none, the splash\n"
    "                     leads to the menus; GamePlay plays a match; AdsTest, in development\n"
    "                     builds, has a button for each kind of ad)\n"
    "  --matches N        with the menu bot, play N matches back to back before stopping (soak runs)\n"
    "  --exit-on-scene N  stop once scene N is active (exit code 3 if it never is); a headless\n"
    "                     start-up stops at UIScene, or after 60 s of game time\n"
    "  --seconds S        time to run (a headless match, and a headless Lucky Shot round with\n"
    "                     --autoplay, run to their end; other headless runs 3 s; a window runs\n"
    "                     until closed)\n"
    "  --autoplay         a bot goes through the menu and plays the human side (always on in a\n"
    "                     headless match or menu); headless, it plays one match from the menu\n"
    "                     and stops once the menu is back\n"
    "  --tournament       with --autoplay, the bot plays a tournament from the menu (headless: to\n"
    "                     the champion or the first loss)\n"
    "  --screenshot FILE  write a PNG of the frame at --at S (offscreen without a display)\n"
    "  --at S             time of the screenshot (default 1)\n"
    "  --log-stderr       echo the log to stderr\n"
    "  --services FILE    services configuration (default: services.json in the data folder)\n"
    "  --fault KEY=VALUE  make a local online stand-in fail, hang or delay (repeatable)\n"
    "  --size WxH         window or screenshot size in pixels (default 1280x720)\n"
    "  --debug-console    show the debug console (frame rate, memory, system and scene figures)\n"
    "  --save-logs-at-exit  write the captured log to Logs.txt in the data folder at the end\n"
    "  --crash KIND       crash on purpose once started (segv, abort, bus or fpe), to check the\n"
    "                     crash report written to the data folder's crashes folder\n"
    "  --help             this text\n";

// What Parse fills in and main reads. An empty string or a width of 0 means the option was not
// given; the optional fields are those where main must tell "not given" from a value that equals
// the default, since their presence changes when the run stops.
struct Options {
  bool headless = false;
  double dt = 1.0 / 64.0;
  std::optional<unsigned long long> seed;
  std::string dataDir;
  std::string scene = content::kStartupScene;
  std::string exitOnScene;
  int matches = 1;
  std::optional<double> seconds;
  bool autoplay = false;
  bool tournament = false;
  std::string screenshot;
  std::optional<double> at;
  bool logStderr = false;
  std::string services;
  std::vector<std::string> faults;
  bool saveLogsAtExit = false;
  bool debugConsole = false;
  int width = 0, height = 0;
  std::string crash;
};

// Size of an offscreen screenshot.
constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;

// A headless match stops this long after its result panel opened, or at this much game time.
constexpr double kAfterResult = 1.0;
// Counted per match: a bot run through the menu gets this limit times --matches, so three matches
// may take 10800 s of game time.
constexpr double kMatchTimeLimit = 3600.0;
// A headless start-up that has not reached the menus by then is stuck.
constexpr double kStartupTimeLimit = 60.0;

// Prints each judged point and the match's result as the run goes.
class MatchReport {
 public:
  // Called after every frame; true once the result panel has opened.
  bool Frame() {
    RuntimeVariables* vars = RuntimeVariables::Instance();
    if (!vars) return false;
    // A point is counted when a GameManager other than the last one seen is live, not when the
    // score changes. The first one seen makes points_ 1.
    if (GameManager* live = GameManager::Instance(); live && live != conductor_.get()) {
      conductor_ = live;
      ++points_;
    }
    // The server is part of the comparison, so a serve that changes hands at an unchanged 3-2
    // still prints a line. The starting state, 0-0 with the player serving, equals the default
    // last_ and prints nothing.
    const Score now{vars->playerScore, vars->aiScore, vars->currentServer};
    if (points_ > 0 && !(now == last_)) {
      // A fall back to 0-0 after the player had scored is a reset rather than a judged point: it
      // is stored in last_ but not printed.
      if (!(now.player == 0 && now.ai == 0 && last_.player != 0))
        std::printf("point %d: you %d - %d opponent, %s\n", points_, now.player, now.ai,
                    now.server == PlayerType::Player ? "you serve" : "the opponent serves");
      last_ = now;
    }
    UIManager* ui = UIManager::Instance();
    // result_ latches, so the result line is printed once even though the panel stays open for the
    // following frames.
    if (!result_ && ui) {
      const bool won = ui->winPanel && ui->winPanel->gameObject()->activeInHierarchy();
      const bool lost = ui->losePanel && ui->losePanel->gameObject()->activeInHierarchy();
      if (won || lost) {
        result_ = true;
        std::printf("result: you %s %d-%d after %d points\n", won ? "won" : "lost", vars->playerScore, vars->aiScore, points_);
      }
    }
    return result_;
  }

 private:
  struct Score {
    int player = 0, ai = 0;
    PlayerType server = PlayerType::Player;
    bool operator==(const Score&) const = default;
  };
  engine::Ref<GameManager> conductor_;
  int points_ = 0;
  Score last_;
  bool result_ = false;
};

// Crashes on purpose, in a function of its own so that the report's stack trace names it.
[[gnu::noinline]] void ForcedFault(const std::string& kind) {
  engine::Log::Info("Crashing on purpose: " + kind);
  // Parse lets four kinds through; "segv" has no test here and falls to the write at the end.
  // std::raise signals the calling thread, so this function is on the stack when the handler runs.
  if (kind == "abort") std::abort();
  if (kind == "bus") std::raise(SIGBUS);
  if (kind == "fpe") std::raise(SIGFPE);
  // An address in the first page, which is never mapped (not null, which the sanitizers catch
  // before the fault).
  volatile std::uintptr_t nowhere = 64;
  *reinterpret_cast<volatile int*>(nowhere) = 1;
}

// Prints each launch attempt, each target hit and the result of a Lucky Shot round.
class LuckyShotReport {
 public:
  LuckyShotReport() {
    // The hook is static and captures this, so one report can listen at a time, and it must stay
    // at the same address while it lives. The destructor clears the hook so that no later step
    // calls into a dead object.
    LuckyShot::stepHook = [this](const std::string& step) { Step(step); };
  }
  ~LuckyShotReport() { LuckyShot::stepHook = nullptr; }
  bool done() const { return done_; }

 private:
  // Steps are told apart by their prefix; rfind with position 0 matches at the start of the text
  // only. Steps of other kinds return before the flush. The round may be gone by the time a step
  // arrives, and its counts are then printed as 0.
  void Step(const std::string& step) {
    const double now = engine::Time::timeAsDouble();
    LuckyShot* round = engine::FindObjectOfType<LuckyShot>();
    if (step.rfind("attempt ", 0) == 0) {
      std::printf("%6.2f s  %s of %d\n", now, step.c_str(), round ? round->poolSize : 0);
    } else if (step.rfind("hit ", 0) == 0) {
      std::printf("%6.2f s  target %s: %d pts\n", now, step.c_str(), round ? round->hitCount : 0);
    } else if (step.rfind("popup: ", 0) == 0) {
      // The prefix "popup: " is seven characters long, so substr(7) leaves just the result text.
      std::printf("%6.2f s  result: %s, %d of %d targets hit\n", now, step.substr(7).c_str(), round ? round->hitCount : 0,
                  LuckyShot::kHitsToWin);
      done_ = true;
    } else {
      return;
    }
    // Flushed after each line so that a reader on a pipe sees the progress as it happens instead
    // of when the buffer fills.
    std::fflush(stdout);
  }
  bool done_ = false;
};

// The handler only sets this flag and the frame loop polls it. A volatile sig_atomic_t is a type
// that a signal handler may write without tearing.
volatile std::sig_atomic_t g_signalled = 0;
// The run ends at the end of this frame; should that take more than a second, the alarm ends
// the process (the save file is written by rename, so it stays whole). A second signal ends
// it at once.
void OnSignal(int) {
  g_signalled = 1;
  alarm(1);
}

// The process's resident memory, for the soak runs' report.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The first two fields of statm are the total and the resident size, both in pages. If the
    // file can't be opened or read the result is 0. With 4096-byte pages, 25600 resident pages
    // give 100.0 MB.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// An SDL_VIDEODRIVER of "offscreen" counts as no display even where DISPLAY is set, and a variable
// that is set but empty counts as unset. main sets that same driver for offscreen pictures, so it
// asks this function before doing so.
bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen") return false;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// Headless runs end when the summed steps reach a time limit, so the step decides the number of
// frames: at this minimum, the default 3 s run already takes 30000.
constexpr double kMinDt = 1e-4;

bool ParseDouble(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    // std::stod stops at the first character it can't use and also accepts "inf" and "nan".
    // Comparing the used length refuses text such as "2s" (1 of 2 characters used), and isfinite
    // refuses the other two. Text without a number, or out of range, throws and ends in the catch.
    // out may have been written even when the result is false.
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Returns an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& o) {
  // Options are handled from left to right and each assigns its field, so the last use of an
  // option wins; --fault is the exception and collects its values.
  std::vector<std::string> args(argv + 1, argv + argc);
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "pickleball: %s\n%s", why.c_str(), kUsage);
    return std::optional<int>(2);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop doesn't read
    // it as an option. With no argument left, out stays as it was. The reference a was bound
    // before i moves and still names the option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    double d = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--tournament") {
      o.tournament = true;
    } else if (a == "--log-stderr") {
      o.logStderr = true;
    } else if (a == "--size") {
      int w = 0, h = 0;
      char rest = 0;
      // The trailing %c catches leftovers: "1920x1080" fills two fields and passes, while
      // "1920x1080p" fills three and is refused.
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 200 || h < 200 || w > 8192 || h > 8192)
        return fail("--size needs a width and height such as 1920x1080 (200 to 8192 each)");
      o.width = w;
      o.height = h;
    } else if (a == "--debug-console") {
      o.debugConsole = true;
    } else if (a == "--save-logs-at-exit") {
      o.saveLogsAtExit = true;
    } else if (a == "--crash") {
      if (!value(o.crash) || (o.crash != "segv" && o.crash != "abort" && o.crash != "bus" && o.crash != "fpe"))
        return fail("--crash needs segv, abort, bus or fpe");
    } else if (a == "--dt") {
      // Below a tenth of a millisecond a run would never reach its end.
      if (!value(v) || !ParseDouble(v, d) || d < kMinDt || d > 1)
        return fail("--dt needs a step in seconds (0.0001 <= S <= 1)");
      o.dt = d;
    } else if (a == "--seconds") {
      // Zero is allowed and gives a run without a single frame.
      if (!value(v) || !ParseDouble(v, d) || d < 0) return fail("--seconds needs a time in seconds");
      o.seconds = d;
    } else if (a == "--at") {
      if (!value(v) || !ParseDouble(v, d) || d < 0) return fail("--at needs a time in seconds");
      o.at = d;
    } else if (a == "--seed") {
      unsigned long long n = 0;
      // The digit check refuses signs and spaces, and from_chars reports a number that doesn't
      // fit: 18446744073709551615 passes, one more is refused.
      if (!value(v) || v.empty() || v.find_first_not_of("0123456789") != std::string::npos ||
          std::from_chars(v.data(), v.data() + v.size(), n).ec != std::errc())
        return fail("--seed needs a whole number below 2^64");
      o.seed = n;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
    } else if (a == "--matches") {
      long long n = 0;
      // The length check comes before std::stoll so that the conversion can't overflow; five
      // digits are enough for the largest count, 10000. n is assigned inside the condition, after
      // the checks that make the conversion valid.
      if (!value(v) || v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos ||
          (n = std::stoll(v)) < 1 || n > 10000)
        return fail("--matches needs a count from 1 to 10000");
      o.matches = static_cast<int>(n);
    } else if (a == "--exit-on-scene") {
      if (!value(o.exitOnScene) || o.exitOnScene.empty()) return fail("--exit-on-scene needs a scene name");
    } else if (a == "--services") {
      if (!value(o.services) || o.services.empty()) return fail("--services needs a file");
    } else if (a == "--fault") {
      // Only the presence of a value is checked here. The texts go to OnlineServices::Configure,
      // and an error it returns also ends the program with code 2.
      if (!value(v)) return fail("--fault needs key=value");
      o.faults.push_back(v);
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
    } else {
      return fail(fmt::format("unknown argument '{}'", a));
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (auto code = Parse(argc, argv, opt)) return *code;

  struct sigaction onSignal {};
  onSignal.sa_handler = OnSignal;
  // SA_RESETHAND puts the default action back once a signal has been delivered, which is how a
  // repeat of the same signal ends the process without waiting for the frame.
  onSignal.sa_flags = SA_RESETHAND;
  sigemptyset(&onSignal.sa_mask);
  sigaction(SIGINT, &onSignal, nullptr);
  sigaction(SIGTERM, &onSignal, nullptr);

  // A headless start-up shows what it does through its log lines.
  const bool headlessStartup = opt.scene == content::kStartupScene && (opt.headless || !DisplayAvailable());
  engine::Log::SetStderr(opt.logStderr || (headlessStartup && opt.screenshot.empty()));
  engine::Application::SetIdentity("pickleball", PICKLEBALL_VERSION);
  // Has to come before the crash handler is installed, because the folder for the reports is built
  // from the data path.
  if (!opt.dataDir.empty()) engine::Application::SetPersistentDataPath(opt.dataDir);
  if (std::string e = OnlineServices::Configure(opt.services, opt.faults); !e.empty()) {
    std::fprintf(stderr, "pickleball: %s\n", e.c_str());
    return 2;
  }
  if (opt.seed) engine::Random::InitState(*opt.seed);
  engine::CrashHandler::Install(engine::Application::persistentDataPath() + "/crashes", engine::Application::version());

  // A window where a display exists and one is wanted; else headless, rendering offscreen only
  // for a screenshot.
  const bool windowed = !opt.headless && DisplayAvailable();
  const bool wantsPicture = windowed || !opt.screenshot.empty();
  if (!opt.headless && !windowed) std::puts("pickleball: no display found; running headless.");
  // SDL reads this variable when its video part starts, so it must be set before the renderer
  // opens.
  if (wantsPicture && !windowed) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Application::SetHeadless(!windowed);

  int errors = 0;
  // The count is captured by reference and printed after the engine has shut down, so errors
  // logged during shutdown are included. It doesn't affect the exit code.
  engine::Log::Subscribe([&](const std::string&, const std::string&, engine::LogType t) {
    if (t == engine::LogType::Error || t == engine::LogType::Exception) ++errors;
  });

  content::RegisterAll();
  // Scene names are known only after RegisterAll. Checking here ends the program with code 2
  // before a window opens.
  if (!engine::SceneManager::IsRegistered(opt.scene)) {
    std::fprintf(stderr, "pickleball: unknown scene '%s'\n", opt.scene.c_str());
    return 2;
  }
  engine::Renderer* renderer = nullptr;
  // The music and effects are drawn while the window opens.
  if (windowed) content::DrawSoundsInBackground();
  if (wantsPicture) {
    engine::WindowOptions window;
    window.title = "Pickleball";
    window.hidden = !windowed;
    // Vertical sync and the frame limit apply to a visible window only; an offscreen run with a
    // fixed step goes as fast as it can.
    window.vsync = windowed;
    window.limitFrameRate = windowed;
    window.firstColor = content::palette::WallBase;
    if (!windowed) {
      window.width = kShotWidth;
      window.height = kShotHeight;
    }
    // --size overrides the screenshot size as well as the window's default. Testing the width is
    // enough, because Parse sets both or neither.
    if (opt.width > 0) {
      window.width = opt.width;
      window.height = opt.height;
    }
    renderer = &engine::Run::Get<engine::Renderer>();
    if (!renderer->Open(window)) {
      std::fprintf(stderr, "pickleball: could not open a window; running headless.\n");
      // From here a null renderer means no pictures: the loop makes no screenshot request, and a
      // run that asked for one ends with code 1.
      renderer = nullptr;
      engine::Application::SetHeadless(true);
    } else if (!windowed) {
      renderer->SetDrawOnlyForScreenshots(true);
    }
  }
  // The start-up services first, then the scene asked for; a match stands on the "Env" court.
  DebugGUIOnGUI::SetRequested(opt.debugConsole);
  engine::SceneManager::LoadSceneNow(content::kStartupScene);
  // By now the crash handler is installed and the start-up scene is loaded, but no frame has run.
  if (!opt.crash.empty()) ForcedFault(opt.crash);
  // Comes before the GamePlay scene is loaded, so that what it prepares is in place when the
  // scene's objects start.
  if (opt.scene == content::kGamePlayScene) content::PrepareQuickMatch();
  if (opt.scene != content::kStartupScene) engine::SceneManager::LoadSceneNow(opt.scene);
  const bool menu = opt.scene == content::kUIScene;
  if (menu) MatchLinks::PlayMenuMusicWithFade();
  const bool lucky = opt.scene == content::kLuckyShotScene;
  if (opt.scene == content::kGamePlayScene || lucky)
    engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
  const bool match = opt.scene == content::kGamePlayScene;
  // Without a window nobody can play the human side, so a headless match gets the bot even without
  // --autoplay. With no --seed the bot uses 1, which keeps its own choices the same from run to
  // run.
  if (opt.autoplay || (match && !windowed)) Autopilot::Create(opt.seed.value_or(1));
  // The || binds tighter than the ?:, so either condition creates the bot. The pointer is null
  // otherwise; roundTrip includes a test for it, and the loop uses the bot only under roundTrip.
  MenuAutopilot* menuBot = opt.autoplay || (menu && !windowed) ? MenuAutopilot::Create() : nullptr;
  if (menuBot) menuBot->playTournament = opt.tournament;
  MatchReport report;
  LuckyShotReport luckyReport;

  // Windowed runs go on until the window closes, unless a time limit is given; a headless match
  // runs to its result.
  const double shotAt = opt.at.value_or(1.0);
  // An explicit --seconds or a screenshot sets its own end, so either one turns off running to the
  // result. roundTrip and toMenu follow the same rule.
  const bool toResult = (match || (lucky && opt.autoplay)) && !windowed && !opt.seconds && opt.screenshot.empty();
  // A headless run that goes through the menu with the bot plays one match and stops once the
  // menu is back.
  const bool roundTrip =
      !windowed && menuBot && (menu || headlessStartup) && !opt.seconds && opt.screenshot.empty() && opt.exitOnScene.empty();
  const bool toMenu = headlessStartup && !roundTrip && !opt.seconds && opt.screenshot.empty();
  // A plain headless start-up is turned into a wait for UIScene, so one that gets stuck ends with
  // code 3 like any other --exit-on-scene run. A scene named by the user is kept.
  if (toMenu && opt.exitOnScene.empty()) opt.exitOnScene = content::kUIScene;
  // --seconds wins over every other case. A headless screenshot run lasts one step beyond the
  // shot: with --at 2 and a step of 1/64 s the limit is 2.015625 s, so one more frame follows the
  // one that was asked for the picture. The 0 of a window is not used, since limited is then
  // false.
  const double seconds = opt.seconds.value_or(
      windowed ? 0.0 : (toResult ? kMatchTimeLimit : roundTrip ? kMatchTimeLimit * opt.matches : (toMenu ? kStartupTimeLimit : (opt.screenshot.empty() ? 3.0 : shotAt + opt.dt))));
  // Here and in resultAt and backAt, a negative time means "not yet", as elapsed never goes below
  // 0.
  double sceneReachedAt = -1.0;
  std::string lastActive;
  double resultAt = -1.0;
  double backAt = -1.0;
  int reportedTrips = 0;
  const bool limited = opt.seconds.has_value() || !windowed;
  bool shotRequested = false;
  bool shotWritten = false;
  long long frames = 0;
  double elapsed = 0;
  auto last = std::chrono::steady_clock::now();
  // The 1e-9 absorbs rounding in the summed steps: ten steps of 0.1 s add up to slightly less than
  // 1, and a 1 s run would otherwise take an eleventh frame. Quit requests and signals are noticed
  // between frames only.
  while ((!limited || elapsed + 1e-9 < seconds) && !engine::Application::isQuitRequested() && !g_signalled) {
    double dt = opt.dt;
    if (windowed) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      // Two clock readings can be equal; the frame still gets a step above zero.
      if (dt <= 0) dt = 1e-4;
    }
    // Asked for before the frame that reaches shotAt, so that this frame is the one drawn. With
    // --at 1 and a step of 1/64 s it is the 64th.
    if (renderer && !opt.screenshot.empty() && !shotRequested && elapsed + dt + 1e-9 >= shotAt) {
      shotRequested = true;
      renderer->RequestScreenshot(opt.screenshot, [&](bool ok) { shotWritten = ok; });
    }
    engine::Loop::Frame(dt);
    elapsed += dt;
    ++frames;
    // Keeps the time of the first result only. The frames go on for kAfterResult more seconds, so
    // a result at 95 s ends the run at about 96 s.
    if ((report.Frame() || luckyReport.done()) && resultAt < 0) resultAt = elapsed;
    if (toResult && resultAt >= 0 && elapsed >= resultAt + kAfterResult) break;
    // Prints once for each rise of the count, with the memory figure, so growth from match to
    // match shows up in a soak run.
    if (roundTrip && menuBot->roundTrips() > reportedTrips) {
      reportedTrips = menuBot->roundTrips();
      std::printf("match %d done: resident size %.1f MB\n", reportedTrips, ResidentMegabytes());
      std::fflush(stdout);
    }
    // A tournament ends by its own outcome and not by the number of round trips. backAt keeps the
    // message to one line and starts the extra second.
    if (roundTrip && (opt.tournament ? menuBot->tournamentOver() : menuBot->roundTrips() >= opt.matches)) {
      if (backAt < 0) {
        backAt = elapsed;
        std::puts("back in the menu");
      }
      if (elapsed >= backAt + kAfterResult) break;
    }
    if (!opt.exitOnScene.empty()) {
      // Read after the frame, so a scene loaded during it is seen at once. lastActive is kept for
      // the message printed when the wanted scene never came.
      const engine::Scene* now = engine::SceneManager::GetActiveScene();
      lastActive = now ? now->name() : "none";
      if (now && now->name() == opt.exitOnScene) {
        sceneReachedAt = elapsed;
        break;
      }
    }
  }
  // Must come before Shutdown, since the LogManager is looked up among the live objects.
  if (opt.saveLogsAtExit) {
    if (LogManager* logs = engine::FindObjectOfType<LogManager>(true))
      logs->SaveLogsToFile();
    else
      std::fprintf(stderr, "pickleball: no LogManager to save the log\n");
  }
  engine::Loop::Shutdown();
  // A request still hanging is cut off here, so quitting never waits on the network.
  engine::online::ShutdownHttp();
  if (renderer) renderer->Close();
  // A missing picture is reported ahead of everything else: the run ends with code 1, without the
  // summary and without the check for the wanted scene.
  if (!opt.screenshot.empty() && !shotWritten) {
    std::fprintf(stderr, "pickleball: the screenshot %s was not written\n", opt.screenshot.c_str());
    return 1;
  }

  const std::string step = windowed ? std::string() : fmt::format(" of {:.4f} s", opt.dt);
  std::printf("pickleball: ran scene '%s' %s for %.2f s of game time (%lld frames%s), %d errors logged; data folder %s\n",
              opt.scene.c_str(), windowed ? "in a window" : "headless", elapsed, frames, step.c_str(), errors,
              engine::Application::persistentDataPath().c_str());
  if (!opt.exitOnScene.empty()) {
    if (sceneReachedAt < 0) {
      std::printf("pickleball: scene '%s' was not reached; the active scene is '%s'\n", opt.exitOnScene.c_str(),
                  lastActive.c_str());
      return 3;
    }
    std::printf("pickleball: scene '%s' reached at %.2f s of game time\n", opt.exitOnScene.c_str(), sceneReachedAt);
  }
  return 0;
}
