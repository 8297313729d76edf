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
