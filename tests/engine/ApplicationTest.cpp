/*
 * Checks what happens when the game opens a link or starts an outside program, and what text the
 * log lets through. OpenURL filters the address, then hands an argument list to a launcher the
 * tests can replace, while StartProgram is run for real against a temporary folder. The outcome is
 * read from the captured log, from the recorded argument lists or from the files on disk.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class ApplicationTest : public RunTest {};
}  // namespace

TEST_F(ApplicationTest, OnlyWebLinksAreOpened) {
  struct Row {
    const char* url;
    bool opens;
  };
  const Row rows[] = {
      {"https://example.org/privacy", true}, {"HTTP://example.org", true}, {"", false},
      {"https://", false}, {"file:///etc/passwd", false}, {"--help", false},
      {"https://a.org/x y", false}, {"https://a.org/\n", false}, {"javascript:alert(1)", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.url);
    // Counts are per row; without this, warnings from earlier rows would add up.
    log->Clear();
    Application::OpenURL(r.url);
    EXPECT_EQ(log->Count(LogType::Warning), r.opens ? 0 : 1);
    EXPECT_EQ(log->Has(LogType::Info, std::string("Open URL: ") + r.url), r.opens);
  }
}

// A name typed by a player reaches the log; its escape and control bytes must arrive as text.
TEST(LogTest, ControlCharactersAreEscapedInEverySink) {
  struct Case {
    std::string in, out;
  };
  // Newline and tab pass unchanged. C2 9B is UTF-8 for the control U+009B, while C2 A0 lies just
  // past that range and stays. The literal is split before "31m" because those digits would
  // otherwise extend the hex escape.
  const std::vector<Case> cases = {
      {"plain Zoë", "plain Zoë"},
      {"bell\a and \x1b[2J", "bell\\x07 and \\x1b[2J"},
      {"line\nnext\ttab", "line\nnext\ttab"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},
      {"nbsp\xc2\xa0ok", "nbsp\xc2\xa0ok"},
      {"cut short \xc2", "cut short \xc2"},
  };
  std::vector<std::string> seen;
  const int id = engine::Log::Subscribe([&](const std::string& t, const std::string&, engine::LogType) { seen.push_back(t); });
  for (const auto& c : cases) engine::Log::Info(c.in);
  // The subscriber writes to a local vector, so it must go before a failing ASSERT can leave the
  // test.
  engine::Log::Unsubscribe(id);
  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i], cases[i].out) << i;
}

// The link reaches the opener as one argument, whatever it holds; nothing else is started.
TEST_F(ApplicationTest, LinksGoToTheOpenerAsOneArgument) {
  std::vector<std::vector<std::string>> started;
  Application::SetProgramLauncher([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  const std::string tricky = "https://example.org/a?b=$(touch${IFS}x);c='d'&e=`f`|g";
  Application::OpenURL(tricky);
  Application::OpenURL("");
  Application::OpenURL("ftp://example.org");
  // Three calls but one start: the empty and ftp links never reach the launcher.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", tricky}));

  started.clear();
  Application::SetProgramLauncher([&](const std::vector<std::string>&) { return false; });
  Application::OpenURL("https://example.org/");
  EXPECT_TRUE(log->Has(LogType::Warning, "Could not open https://example.org/"));
}

// A real program gets its arguments as they are: no shell splits or expands them.
TEST_F(ApplicationTest, StartProgramPassesArgumentsUntouched) {
  const auto file = TempDir() / "a file; $(echo no) *";
  ASSERT_TRUE(Application::StartProgram({"touch", file.string()}));
  // The file may appear after StartProgram has returned, so this polls for up to 500 x 10 ms = 5
  // s.
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(file));
  // A name split at its spaces would leave several files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()), std::filesystem::directory_iterator()), 1);
  EXPECT_FALSE(Application::StartProgram({"no-such-program-anywhere"}));
  EXPECT_TRUE(log->Has(LogType::Warning, "Could not start no-such-program-anywhere: No such file or directory"));
  EXPECT_FALSE(Application::StartProgram({}));
}
