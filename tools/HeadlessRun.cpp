/*
 * Resets the run before configuring it, and empties the save folder before adopting it; errors
 * from that removal are ignored.
 */
#include "tools/HeadlessRun.h"

#include <filesystem>

#include "content/Content.h"
#include "engine/Engine.h"

void StartHeadlessRun(const std::string& dataDir) {
  engine::Run::Reset();
  engine::Application::SetHeadless(true);
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  engine::Application::SetPersistentDataPath(dataDir);
  content::RegisterAll();
}
