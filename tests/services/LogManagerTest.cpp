/*
 * Drives LogManager through the engine's Log calls and checks what reaches its message list and
 * the file it saves. The list and the file path are static, so instances share them and tests
 * clear or overwrite them directly. The inherited log capture is a separate witness that also sees
 * lines the list misses. The usual path is to make a manager, write lines, call SaveLogsToFile()
 * and read the file back from the temporary folder.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "services/DiagnosticsSettings.h"
#include "services/LogManager.h"
#include "tests/support/TestRun.h"

namespace {

using engine::Log;
using engine::LogType;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// without an exception.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogManagerTest : public testing_support::RunTest {
 protected:
  LogManager* Make() { return engine::GameObject::Create("LogManager")->AddComponent<LogManager>(); }
  std::vector<std::string> Entries() const { return {LogManager::logMessages.begin(), LogManager::logMessages.end()}; }
};

TEST_F(LogManagerTest, EachKindOfLineIsStoredWithATraceOnlyAfterErrorsWarningsAndExceptions) {
  Make();
  struct Case {
    LogType type;
    std::vector<std::string> entries;
  };
  // A stored line is an opening bracket plus the text. The trace is a separate entry after it, so
  // a warning adds two entries and an info line one.
  const Case cases[] = {
      {LogType::Info, {"[Hello"}},
      {LogType::Assertion, {"[Hello"}},
      {LogType::Warning, {"[Hello", "StackTrace: at f (a.cpp:1)\nat g (b.cpp:2)"}},
      {LogType::Error, {"[Hello", "StackTrace: at f (a.cpp:1)\nat g (b.cpp:2)"}},
      {LogType::Exception, {"[Hello", "StackTrace: at f (a.cpp:1)\nat g (b.cpp:2)"}},
  };
  for (const Case& c : cases) {
    LogManager::logMessages.clear();
    Log::Write(c.type, "Hello", "at f (a.cpp:1)\nat g (b.cpp:2)");
    EXPECT_EQ(Entries(), c.entries) << Log::Label(c.type);
  }
}

TEST_F(LogManagerTest, TheFirstInstanceMissesItsOwnPathLineAndTwoInstancesCaptureTwice) {
  Make();
  EXPECT_EQ(LogManager::logFilePath, (TempDir() / "Logs.txt").string());
  EXPECT_EQ(log->Count("Log file will be saved to: " + LogManager::logFilePath), 1);
  // The path line was logged once, yet nothing is stored: it goes out before the new instance is
  // capturing.
  EXPECT_TRUE(LogManager::logMessages.empty());
  Make();  // its path line is captured by the first
  LogManager::logMessages.clear();
  Log::Info("Ball hit");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"[Ball hit", "[Ball hit"}));
}

TEST_F(LogManagerTest, ASaveWritesTheLinesBeforeItAndTheNextSaveAddsTheSavesOwnLines) {
  LogManager* logs = Make();
  Log::Info("first line");
  Log::Warning("Careful");
  // Another thread logging throughout the save must not tear the file: its lines arrive on the
  // main thread later.
  std::atomic<bool> started = false;
  std::thread chatter([&] {
    // These 2000 lines must fit in the list beside the others. Past a cap the truncation mark
    // would take the front, and the second file would no longer start with the first.
    for (int i = 0; i < 2000; ++i) {
      Log::Info("from a worker");
      started = true;
    }
  });
  while (!started) std::this_thread::yield();
  // The flag is set after a call to Log::Info, so at least one worker line was logged before this
  // save; its absence from the first file is a real result.
  logs->SaveLogsToFile();
  chatter.join();
  const fs::path file = TempDir() / "Logs.txt";
  const std::string first = ReadFile(file);
  // rfind with position 0 is a prefix test: it looks for a match at the start only.
  EXPECT_EQ(first.rfind("[first line\n[Careful\nStackTrace: ", 0), 0u) << first;
  EXPECT_EQ(first.find("Logs saved to"), std::string::npos);
  EXPECT_EQ(first.find("from a worker"), std::string::npos);
  EXPECT_TRUE(log->Has(LogType::Info, "Logs saved to " + file.string()));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  Step();  // the worker's lines reach the list
  logs->SaveLogsToFile();
  const std::string second = ReadFile(file);
  // A save leaves the list as it was, so the next one writes the same lines again and then those
  // that came since.
  EXPECT_EQ(second.rfind(first, 0), 0u);
  EXPECT_NE(second.find("[Logs saved to " + file.string() + "\n"), std::string::npos);
  EXPECT_NE(second.find("[from a worker\n"), std::string::npos);
}

TEST_F(LogManagerTest, TheListDropsItsOldestEntriesBehindOneTruncationMark) {
  Make();
  for (size_t i = 0; i < LogManager::kMaxEntries + 50; ++i) Log::Info("line " + std::to_string(i));
  // The mark counts as an entry, which leaves room for kMaxEntries - 1 lines. Numbering starts at
  // 0, so the last of kMaxEntries + 50 lines is number kMaxEntries + 49.
  ASSERT_EQ(LogManager::logMessages.size(), LogManager::kMaxEntries);
  EXPECT_EQ(LogManager::logMessages.front(), LogManager::kTruncated);
  EXPECT_EQ(LogManager::logMessages.back(), "[line " + std::to_string(LogManager::kMaxEntries + 49));
  EXPECT_EQ(std::count(LogManager::logMessages.begin(), LogManager::logMessages.end(), LogManager::kTruncated), 1);
  // One long line after another: the byte cap holds too.
  const std::string big(100000, 'x');
  for (int i = 0; i < 100; ++i) Log::Info(big);
  size_t bytes = 0;
  for (const auto& e : LogManager::logMessages) bytes += e.size();
  EXPECT_LE(bytes, LogManager::kMaxBytes);
  EXPECT_EQ(LogManager::logMessages.front(), LogManager::kTruncated);
}

// The viewer is started by argument vector: a data folder with blanks and shell characters
// reaches it as one argument, and a missing viewer is reported after the file is written.
TEST_F(LogManagerTest, TheViewerGetsThePathAsOneArgumentAndAMissingViewerIsReportedAfterTheSave) {
  const fs::path data = TempDir() / "my data; rm -rf x";
  fs::create_directories(data);
  engine::Application::SetPersistentDataPath(data.string());
  const fs::path record = TempDir() / "args.txt";
  const fs::path viewer = TempDir() / "viewer.sh";
  {
    std::ofstream v(viewer);
    // The script writes the argument count and the first argument to a .part file and then renames
    // it, so the wait below cannot see a half-written record.
    v << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '" << record.string()
      << ".part' '" << record.string() << "'\n";
  }
  fs::permissions(viewer, fs::perms::owner_all);

  struct Case {
    std::string program;
    bool starts;
  };
  for (const Case& c : {Case{viewer.string(), true}, Case{"no-such-log-viewer", false}}) {
    DiagnosticsSettings settings;
    settings.logViewer = c.program;
    DiagnosticsSettings::Override(settings);
    LogManager* logs = Make();
    // Drops the path line logged by Make(), so that the save's report is lines()[0].
    log->Clear();
    logs->SaveLogsToFile();
    const std::string path = (data / "Logs.txt").string();
    EXPECT_TRUE(fs::exists(path)) << c.program;
    ASSERT_FALSE(log->lines().empty());
    EXPECT_EQ(log->lines()[0].text, "Logs saved to " + path);
    if (c.starts) {
      EXPECT_EQ(log->Count(LogType::Error), 0);
      // The viewer runs as its own process, so its record may appear after the save returns. The
      // wait gives up after 500 * 10 ms = 5 s.
      for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(ReadFile(record), "1|" + path + "\n");
    } else {
      ASSERT_EQ(log->lines().size(), 2u);
      EXPECT_EQ(log->lines()[1].type, LogType::Error);
      EXPECT_EQ(log->lines()[1].text.rfind("Failed to save logs: ", 0), 0u) << log->lines()[1].text;
      EXPECT_NE(log->lines()[1].text.find("No such file"), std::string::npos) << log->lines()[1].text;
    }
  }
}

// The log names the player: a link planted as its temporary file must not carry it elsewhere.
TEST_F(LogManagerTest, APlantedTemporaryLinkIsReplacedNotWrittenThrough) {
  LogManager* logs = Make();
  Log::Info("secret name");
  const fs::path elsewhere = TempDir() / "elsewhere";
  fs::create_directories(elsewhere);
  { std::ofstream(elsewhere / "victim.txt") << "keep"; }
  fs::create_symlink(elsewhere / "victim.txt", LogManager::logFilePath + ".tmp");
  logs->SaveLogsToFile();
  EXPECT_EQ(ReadFile(elsewhere / "victim.txt"), "keep");
  // symlink_status does not follow links, so a link left at the final path would fail here even if
  // it led to a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(LogManager::logFilePath)));
  EXPECT_EQ(ReadFile(LogManager::logFilePath).rfind("[secret name\n", 0), 0u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(LogManager::logFilePath + ".tmp")));
}

TEST_F(LogManagerTest, AnUnwritableFolderIsLoggedAndTheListKept) {
  LogManager* logs = Make();
  Log::Info("kept");
  // Replaces the path set by Make() with one whose parent folder does not exist. The save must
  // report that once and leave the stored entries in place.
  LogManager::logFilePath = (TempDir() / "missing" / "Logs.txt").string();
  logs->SaveLogsToFile();
  EXPECT_EQ(log->Count(LogType::Error), 1);
  EXPECT_EQ(log->lines().back().text.rfind("Failed to save logs: ", 0), 0u);
  EXPECT_EQ(LogManager::logMessages.front(), "[kept");
}

}  // namespace
