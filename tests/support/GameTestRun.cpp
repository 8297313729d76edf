// Linked into every game test (not the engine's): each run starts with the game's scenes,
// templates and project settings registered, as the game starts.
#include "content/Content.h"
#include "tests/support/TestRun.h"

namespace {
const bool g_registered = (testing_support::RunTest::registerProject = content::RegisterAll, true);
}  // namespace
