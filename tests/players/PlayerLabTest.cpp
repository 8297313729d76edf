/*
 * Loads the PlayerLab scene, runs it for ten seconds without scripting any input, and looks for
 * signs of play in the lab's recorded lines, its feed count and an error-free log.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/PlayerLab.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Scene.h"
#include "tests/support/TestRun.h"

namespace {

class PlayerLabTest : public testing_support::RunTest {};

// Matches part of a line, so the recorded text may carry more around the phrase.
bool Said(const PlayerLab& lab, const std::string& text) {
  for (const auto& line : lab.lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(PlayerLabTest, ThePlayerServesByItselfAndTheFeederSendsBalls) {
  engine::SceneManager::LoadSceneNow("PlayerLab");
  auto* lab = engine::FindObjectOfType<PlayerLab>();
  ASSERT_NE(lab, nullptr);
  lab->printLines = false;
  RunSeconds(10.0);
  EXPECT_TRUE(Said(*lab, "serve landed"));
  EXPECT_GE(lab->feeds, 1);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

}  // namespace
