/*
 * Checks that RallySounds logs a missing sound service one time per sound, however often the sound
 * is asked for, and logs no error once a SoundManager component exists.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "rally/RallySounds.h"
#include "tests/support/TestRun.h"

namespace {

class RallySoundsTest : public testing_support::RunTest {};

TEST_F(RallySoundsTest, MissingSoundServiceIsSaidOncePerSoundAndPlaysWhenThere) {
  for (int i = 0; i < 3; ++i) {
    RallySounds::PlayBallBounce();
    RallySounds::PlayRacketHit();
  }
  EXPECT_EQ(log->Count("No sound service: the ball's bounce sound is skipped."), 1);
  EXPECT_EQ(log->Count("No sound service: the racket sound is skipped."), 1);

  engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  Step(1);
  // Clears the earlier messages so the zero counts below cover just these two calls.
  log->Clear();
  RallySounds::PlayBallBounce();
  RallySounds::PlayRacketHit();
  EXPECT_EQ(log->Count("No sound service: the ball's bounce sound is skipped."), 0);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

}  // namespace
