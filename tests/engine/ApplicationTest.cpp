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
  const std::vector<Case> cases = {
      {"plain Zoë", "plain Zoë"},
      {"bell\a and \x1b[2J", "bell\\x07 and \\x1b[2J"},
      {"line\nnext\ttab", "line\nnext\ttab"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},
      {"nbsp\xc2\xa0ok", "nbsp\xc2\xa0ok"},
  };
  std::vector<std::string> seen;
  const int id = engine::Log::Subscribe([&](const std::string& t, const std::string&, engine::LogType) { seen.push_back(t); });
  for (const auto& c : cases) engine::Log::Info(c.in);
  engine::Log::Unsubscribe(id);
  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i], cases[i].out) << i;
}
