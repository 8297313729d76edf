/*
 * Checks crash reporting from both ends: the report a dying process leaves behind, and the client
 * that sends reports at a later start. The first test spawns the real game with a forced fault,
 * waits for its end and reads the file it wrote. The client tests run in this process, with
 * settings overridden before the components are made, and look at the report folder or at a small
 * local server. The last test covers which endpoints the settings accept.
 */
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/assets/Resources.h"
#include "services/BackTraceInitializer.h"
#include "services/CrashReportClient.h"
#include "services/DiagnosticsSettings.h"
#include "tests/support/TestRun.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the game
// inherits the environment of the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so the failure shows up in the text checks
// of the caller.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The error_code forms make a folder that does not exist yield an empty list instead of an
// exception. Directory order is unspecified, so callers that need an order must sort.
std::vector<fs::path> Files(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) out.push_back(it->path());
  return out;
}

// Runs the game with a forced fault; the status it ended with, or -1 when it had to be killed.
int RunGameWithFault(const std::string& kind, const fs::path& data) {
  std::vector<std::string> args = {PICKLEBALL_BINARY, "--headless", "--scene", "Startup", "--seconds", "5",
                                   "--data-dir", data.string(), "--crash", kind};
  // The argv entries point into the strings of args, so args must stay alive and unchanged until
  // the spawn. The null pointer ends the list, as the call requires.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, PICKLEBALL_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Like the -1 for a killed game this is negative, so the caller's check for a status of at least
  // 0 catches both.
  if (rc != 0) return -2;
  int status = 0;
  for (int i = 0; i < 600; ++i) {  // at most a minute
    // With WNOHANG waitpid returns 0 while the child still runs, so the loop polls every 100 ms
    // instead of blocking on a game that hangs.
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  // The killed child must still be waited for, or it would remain as a zombie.
  waitpid(pid, &status, 0);
  return -1;
}

TEST(CrashReport, AFatalSignalLeavesOneReportNamingTheFaultingFunctionAndEndsWithTheSignal) {
  const fs::path root = fs::temp_directory_path() / ("pickleball-crash-" + std::to_string(getpid()));
  struct Case {
    const char* kind;
    int signal;
  };
  for (const Case& c : {Case{"segv", SIGSEGV}, Case{"abort", SIGABRT}, Case{"bus", SIGBUS}, Case{"fpe", SIGFPE}}) {
    // Each kind gets a data folder of its own, so exactly one report can be demanded, and the
    // process id in the root keeps parallel test runs apart.
    const fs::path data = root / c.kind;
    const int status = RunGameWithFault(c.kind, data);
    ASSERT_GE(status, 0) << c.kind << ": the game did not end by itself";
    // An ordinary exit is not enough, whatever its code: the process must die of the very signal
    // that was raised, even though it wrote a report first.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.kind << " status " << status;
    const auto reports = Files(data / "crashes", "crash-");
    ASSERT_EQ(reports.size(), 1u) << c.kind;
    const std::string text = ReadFile(reports[0]);
    EXPECT_NE(text.find("Version: 1.0.0"), std::string::npos) << text;
    EXPECT_NE(text.find("Stack trace"), std::string::npos) << text;
    EXPECT_NE(text.find("in ForcedFault"), std::string::npos) << text;
    // The last log lines, up to the one just before the fault.
    EXPECT_NE(text.find("[info] Crashing on purpose: " + std::string(c.kind)), std::string::npos) << text;
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

class CrashClientTest : public testing_support::RunTest {
 protected:
  CrashReportClient* MakeClient(const std::string& endpoint = "") {
    auto* go = engine::GameObject::Create("CrashReports");
    auto* client = go->AddComponent<CrashReportClient>();
    // Set after the component is added but before the first frame, so the client has to read its
    // endpoint no earlier than that.
    client->endpoint = endpoint;
    return client;
  }
};

TEST_F(CrashClientTest, TheTestReportsAreSentOnlyWhenTheSettingAsksForThem) {
  for (bool enabled : {false, true}) {
    // Each pass starts from a fresh run and a separate folder, so reports written in one cannot be
    // counted in the other.
    engine::Run::Reset();
    engine::Application::SetPersistentDataPath((TempDir() / (enabled ? "on" : "off")).string());
    DiagnosticsSettings settings;
    settings.crashTestReports = enabled;
    DiagnosticsSettings::Override(settings);
    MakeClient();
    engine::GameObject::Create("Init")->AddComponent<BackTraceInitializer>();
    Step();
    const auto reports = Files(CrashReportClient::Folder(), "report-");
    if (!enabled) {
      EXPECT_TRUE(reports.empty());
      continue;
    }
    ASSERT_EQ(reports.size(), 2u);
    std::vector<engine::Json> json;
    for (const auto& r : reports) json.push_back(engine::Json::parse(ReadFile(r)));
    // The folder lists its files in no fixed order. Sorting by kind in descending order puts
    // "message" at index 0 and "exception" at 1.
    std::sort(json.begin(), json.end(), [](auto& a, auto& b) { return a["kind"] > b["kind"]; });
    EXPECT_EQ(json[0]["kind"], "message");
    EXPECT_EQ(json[0]["message"], "Manual log message from script");
    EXPECT_EQ(json[1]["kind"], "exception");
    EXPECT_EQ(json[1]["message"], "This is a test exception.");
    EXPECT_EQ(json[1]["exceptionType"], "std::runtime_error");
    EXPECT_NE(json[1]["trace"].get<std::string>().find("BackTraceInitializer.cpp\", line"), std::string::npos) << json[1]["trace"];
    EXPECT_EQ(json[1]["version"], engine::Application::version());
  }
}

TEST_F(CrashClientTest, WithoutAClientTheInitializerLogsAnErrorAndSendsNothing) {
  DiagnosticsSettings settings;
  settings.crashTestReports = true;
  DiagnosticsSettings::Override(settings);
  engine::GameObject::Create("Init")->AddComponent<BackTraceInitializer>();
  Step();
  EXPECT_EQ(log->Count(engine::LogType::Error), 1);
  EXPECT_TRUE(Files(CrashReportClient::Folder(), "report-").empty());
}

// A report of an earlier run goes to the endpoint at start and leaves the folder once taken;
// refused, it stays for the next start.
TEST_F(CrashClientTest, AnEarlierRunsReportIsSentAtStartAndKeptWhenRefused) {
  httplib::Server server;
  std::mutex mutex;
  std::vector<std::string> bodies;
  int answer = 200;
  // The handler runs on a server thread, so answer and bodies are touched only under the mutex,
  // here and in the test.
  server.Post("/crash", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    bodies.push_back(req.body);
    res.status = answer;
  });
  // Binding before the thread starts makes the port known here, ready for the endpoint below.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string folder = CrashReportClient::Folder();
  fs::create_directories(folder);
  // A link planted under a report's name would send what it points at: it is not a report.
  { std::ofstream(TempDir() / "secret.txt") << "not for the endpoint"; }
  fs::create_symlink(TempDir() / "secret.txt", folder + "/report-planted.json");
  // The refusal comes first: its file stays in the folder and is written again under the same name
  // for the pass that is accepted.
  for (int status : {500, 200}) {
    {
      std::lock_guard lock(mutex);
      answer = status;
      bodies.clear();
    }
    { std::ofstream(folder + "/crash-20260101T000000Z-1.txt") << "Pickleball crash report\nin ForcedFault\n"; }
    CrashReportClient* client = MakeClient("http://127.0.0.1:" + std::to_string(port) + "/crash");
    Step();
    // Frames go on while the upload runs, with a limit of 1000 waits of 5 ms, about five seconds.
    for (int i = 0; i < 1000 && client->uploading(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Step();
    }
    EXPECT_FALSE(client->uploading());
    {
      std::lock_guard lock(mutex);
      // One body per start shows both that a refused report is not retried at once and that the
      // planted link was not sent.
      ASSERT_EQ(bodies.size(), 1u);
      EXPECT_EQ(bodies[0], "Pickleball crash report\nin ForcedFault\n");
    }
    EXPECT_EQ(fs::exists(folder + "/crash-20260101T000000Z-1.txt"), status != 200);
    if (status == 200)
      EXPECT_TRUE(log->Has(engine::LogType::Info, "Crash report sent: crash-20260101T000000Z-1.txt"));
    else
      EXPECT_EQ(log->Count(engine::LogType::Warning), 1);
    // A new client in the next pass stands for the next start of the game, so the old one has to
    // be gone first.
    engine::Destroy(client->gameObject());
    Step();
  }
  // listen_after_bind returns only once the server is stopped, so joining first would wait
  // forever.
  server.stop();
  serving.join();
}

TEST(CrashReportSettings, OnlyHttpsOrThisMachineIsAnEndpoint) {
  struct Case {
    const char* url;
    bool ok;
  };
  // Plain http passes only for the loopback host compared as a whole: a longer name that merely
  // begins with it is refused, as are a host with a space and an empty text.
  for (const Case& c : {Case{"https://crash.example.com/submit", true}, Case{"http://127.0.0.1:8080/x", true},
                        Case{"http://crash.example.com/submit", false}, Case{"file:///etc/passwd", false},
                        Case{"https://a b", false}, Case{"", false}, Case{"http://127.0.0.1.evil.com/", false}})
    EXPECT_EQ(DiagnosticsSettings::IsAllowedEndpoint(c.url), c.ok) << c.url;
}

}  // namespace
