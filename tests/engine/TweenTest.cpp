/*
 * Tweens are created on a box, on plain variables or inside sequences, then stepped at 1/64 s a
 * frame and compared with values worked out by hand. Durations such as 0.25 s are whole numbers of
 * frames (16), so halfway points and ends fall exactly on a step. The tests cover easing, the
 * reading of start values, time scale, killing, destroyed targets, loops and awaiting. Variables
 * captured by reference in getters, setters and callbacks must outlive the tweens that use them.
 */
#include <cmath>

#include "engine/tween/Tweens.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class TweenTest : public RunTest {
 protected:
  Transform* box = nullptr;
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
    box = GameObject::Create("box")->transform();
  }
};

struct Waiter : Behaviour {
  long long resumedAt = -1;
  // The handle is taken by value so that the suspended routine holds its own copy.
  Routine Await(Tween t) {
    co_await t;
    resumedAt = Time::frameCount();
  }
};
}  // namespace

TEST(EaseTest, CurvesMatchTheirFormulasAndNames) {
  struct Case {
    Ease ease;
    float quarter, half;
  };
  const float pi = 3.14159265f;
  const float c1 = 1.70158f, c3 = c1 + 1;
  // Gives 0 at t = 0 and 1 at t = 1, but rises above 1 between: at 0.5 it is 1 - 0.3377 + 0.4254,
  // about 1.088.
  auto back = [&](float t) { return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f); };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f},
      {Ease::InQuad, 0.0625f, 0.25f},
      {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::InOutSine, -(std::cos(pi * 0.25f) - 1) / 2, 0.5f},
      {Ease::InOutQuad, 0.125f, 0.5f},
      {Ease::InCubic, 0.015625f, 0.125f},
      {Ease::OutCubic, 1 - 0.421875f, 0.875f},
      {Ease::InOutCubic, 0.0625f, 0.5f},
      {Ease::InSine, 1 - std::cos(0.25f * pi / 2), 1 - std::cos(0.5f * pi / 2)},
      {Ease::OutSine, std::sin(0.25f * pi / 2), std::sin(0.5f * pi / 2)},
      {Ease::OutBack, back(0.25f), back(0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    // The ends are compared exactly, without a tolerance, because a finished tween must land on
    // its end value to the bit.
    EXPECT_EQ(ApplyEase(c.ease, 0.f), 0.f);
    EXPECT_EQ(ApplyEase(c.ease, 1.f), 1.f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
    // Input outside 0 to 1 is clamped, so a frame that runs past the end cannot push a value
    // beyond it.
    EXPECT_EQ(ApplyEase(c.ease, -2.f), 0.f);
    EXPECT_EQ(ApplyEase(c.ease, 7.f), 1.f);
    EXPECT_EQ(EaseFromName(EaseName(c.ease)), c.ease);
  }
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.05f);  // overshoots past the end on the way
  // NaN counts as the start, so it does not spread into the animated value.
  EXPECT_EQ(ApplyEase(Ease::Linear, std::nanf("")), 0.f);
  EXPECT_FALSE(EaseFromName("Bouncy").has_value());
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, MoveRunsFrameByFrameAndEndsExactlyWithOneCompletion) {
  box->set_position({1, 0, 0});
  int completions = 0;
  Tween t = Tweens::Move(box, {3, 0, 4}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  box->set_position({2, 0, 0});  // the start value is read when the tween first plays
  Step(16);
  // Halfway from 2 to 3; a start value read at creation would have given 2.0 instead.
  EXPECT_NEAR(box->position().x, 2.5f, 1e-5f);
  EXPECT_NEAR(box->position().z, 2.0f, 1e-5f);
  // Frame 31 of 32: one frame short of the end, nothing may have completed yet.
  Step(15);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completions, 0);
  Step(1);  // 32 frames of 1/64 s
  EXPECT_EQ(box->position(), Vector3(3, 0, 4));
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(completions, 1);
  Step(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseScaleValueAndColourTweens) {
  float value = 10;
  Vector4 colour{0.2f, 0.4f, 0.6f, 1.f};
  Vector2 anchored{0, 0};
  Tweens::ScaleLocal(box, 0.f, 0.25f);
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 20.f, 0.25f);
  Tweens::FadeColor([&] { return colour; }, [&](Vector4 c) { colour = c; }, 0.f, 0.25f);
  Tweens::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2(-2500, 0), 0.25f)
      .SetEase(Ease::OutBack);
  // With 0.75 of the way done, the scale goes 1 to 0.25, the value 10 to 17.5 and the alpha 1 to
  // 0.25, while the other colour channels stay put.
  Step(8);  // halfway: OutQuad gives 0.75 of the way
  EXPECT_NEAR(box->localScale().y, 0.25f, 1e-5f);
  EXPECT_NEAR(value, 17.5f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(colour.g, 0.4f);
  // Frame 13 of 16 is t = 0.8125, where OutBack stands at about 1.042, or roughly -2605.
  Step(5);
  EXPECT_LT(anchored.x, -2500.f);  // OutBack slides past its end before settling
  Step(3);
  EXPECT_EQ(box->localScale(), Vector3(0));
  EXPECT_EQ(value, 20.f);
  EXPECT_EQ(colour, Vector4(0.2f, 0.4f, 0.6f, 0.f));
  EXPECT_EQ(anchored, Vector2(-2500, 0));
}

TEST_F(TweenTest, DelayTimeScaleAndRealTime) {
  float scaled = 0, real = 0;
  bool called = false;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear);
  Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.f, 0.25f)
      .SetUpdate(TweenUpdate::Realtime)
      .SetEase(Ease::Linear);
  // The 0.5 s call needs 32 frames, 16 of them under time scale zero, so it is the one that shows
  // real time running on through the pause.
  Tweens::DelayedCall(0.5f, [&] { called = true; }).SetUpdate(TweenUpdate::Realtime);
  Step(16);
  EXPECT_EQ(scaled, 0.f);  // still in its delay
  Time::set_timeScale(0);
  Step(32);
  EXPECT_EQ(scaled, 0.f);  // a paused game holds game-time tweens
  EXPECT_EQ(real, 1.f);
  EXPECT_TRUE(called);
  Time::set_timeScale(1);
  // The delay was used up exactly before the pause, so these 8 frames are half of the 16-frame
  // tween.
  Step(8);
  EXPECT_NEAR(scaled, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillRules) {
  auto* card = GameObject::Create("card")->AddComponent<Waiter>();
  float alpha = 1, fieldValue = 0;
  int completions = 0;
  auto done = [&] { ++completions; };

  Tween byHandle = Tweens::MoveLocalX(box, 5, 0.25f).OnComplete(done);
  Tween byId = Tweens::To([&] { return fieldValue; }, [&](float v) { fieldValue = v; }, 1.f, 0.25f)
                   .SetId("DinkSideSpeedTween")
                   .OnComplete(done);
  Tween otherId = Tweens::DelayedCall(0.25f, done).SetId("ForwardSpeedTween");
  Tween cardFade = Tweens::Fade([&] { return alpha; }, [&](float a) { alpha = a; }, 0.f, 0.25f, card).OnComplete(done);
  Step(4);
  byHandle.Kill();
  // Kill by id returns how many tweens it stopped.
  EXPECT_EQ(Tweens::Kill("DinkSideSpeedTween"), 1);
  EXPECT_EQ(Tweens::KillTweensOf(box), 0);  // the one on the box is already gone
  // Taken after the kill: 4 of 16 frames under the default ease is 0.4375 of the way, so x rests
  // near 2.19.
  const float heldX = box->localPosition().x;
  const float heldValue = fieldValue;
  Step(20);
  EXPECT_EQ(box->localPosition().x, heldX);  // killed where it stood, no end value
  EXPECT_EQ(fieldValue, heldValue);
  EXPECT_TRUE(otherId.IsComplete());
  EXPECT_TRUE(cardFade.IsComplete());
  // Only the two tweens that ran to their end count; a kill does not call OnComplete.
  EXPECT_EQ(completions, 2);

  // Killing by target tells a transform from a component on the same object.
  Tween scale = Tweens::ScaleLocal(card->transform(), 2.f, 0.25f);
  Tween fade = Tweens::Fade([&] { return alpha; }, [&](float a) { alpha = a; }, 1.f, 0.25f, card);
  EXPECT_TRUE(Tweens::IsTweening(card));
  // The scale tween belongs to the transform and the fade to the Waiter, so just one matches.
  EXPECT_EQ(Tweens::KillTweensOf(card), 1);
  EXPECT_TRUE(fade.IsKilled());
  EXPECT_TRUE(scale.IsActive());
}

TEST_F(TweenTest, DestroyedTargetDiesSilentlyAndInactiveTargetsKeepRunning) {
  auto* doomed = GameObject::Create("doomed")->transform();
  auto* hidden = GameObject::Create("hidden")->transform();
  hidden->gameObject()->SetActive(false);
  int completions = 0;
  Tween dies = Tweens::Move(doomed, {9, 9, 9}, 0.25f).OnComplete([&] { ++completions; });
  Tween legOwner = Tweens::NewSequence();
  // Wraps the core of the tween just made, so both handles speak of the same sequence.
  Sequence seq(legOwner.core());
  seq.Append(Tweens::Move(doomed, {1, 1, 1}, 0.1f)).AppendCallback([&] { ++completions; }).SetLoops(-1);
  Tween callOwned = Tweens::DelayedCall(0.1f, [&] { ++completions; }, doomed);
  Tween runs = Tweens::ScaleLocal(hidden, 3.f, 0.25f);
  // Two frames are too few for even the 0.1 s entries, which need 7, so no callback can have run
  // before the target goes.
  Step(2);
  Destroy(doomed->gameObject());
  Step(30);  // a tween writing into a freed transform would show under the sanitizers
  EXPECT_TRUE(dies.IsKilled());
  // The sequence was given no target of its own; losing the target of one leg ends it whole.
  EXPECT_TRUE(seq.IsKilled());
  EXPECT_TRUE(callOwned.IsKilled());
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(runs.IsComplete());
  EXPECT_EQ(hidden->localScale(), Vector3(3));
}

TEST_F(TweenTest, EndlessSequenceReplaysEveryEntryFromItsFirstStartValues) {
  // A target's round trip through waypoints, as a moving target loops.
  const Vector3 waypoints[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 2}};
  box->set_position(waypoints[0]);
  std::vector<std::string> events;
  Sequence seq = Tweens::NewSequence(box);
  for (int i = 0; i < 3; ++i) {
    // The legs go to waypoints 1, 2 and 0, so the last one closes the round.
    const int to = (i + 1) % 3;
    // The index is captured by value because it is gone by the time the callback runs.
    seq.AppendCallback([&events, i] { events.push_back("line" + std::to_string(i)); });
    seq.Append(Tweens::Move(box, waypoints[to], 0.25f).SetEase(Ease::InOutSine).OnComplete([&events, to] {
      events.push_back("at" + std::to_string(to));
    }));
  }
  seq.SetLoops(-1);
  EXPECT_FLOAT_EQ(seq.duration(), 0.75f);
  Step(1);
  EXPECT_EQ(events, std::vector<std::string>{"line0"});
  Step(15);  // 0.25 s: the first leg ends and the second begins in the same frame
  EXPECT_EQ(box->position(), waypoints[1]);
  EXPECT_EQ(events, (std::vector<std::string>{"line0", "at1", "line1"}));
  Step(32);  // 0.75 s: back at the start, and the second loop has begun
  EXPECT_EQ(box->position(), waypoints[0]);
  // Three legs give a line and an arrival each, six events, and the new loop adds its first line.
  EXPECT_EQ(events.size(), 7u);
  EXPECT_EQ(events.back(), "line0");
  box->set_position({50, 50, 50});  // later loops reuse the start values read in the first one
  Step(8);
  // Half of the leg from 0 to 4; had the start been read afresh from 50, x would be 27.
  EXPECT_NEAR(box->position().x, 2.f, 1e-4f);
  // With the 8 frames before, this makes 176 frames, or 11 legs of 16.
  Step(24 + 48 * 3);  // 3.5 s: eleven more leg ends, each with the next line
  EXPECT_TRUE(seq.IsActive());
  EXPECT_EQ(events.size(), 7u + 2u * 11u);
  seq.Kill();
  const Vector3 held = box->position();
  Step(20);
  EXPECT_EQ(box->position(), held);
}

TEST_F(TweenTest, SequenceIntervalsLoopsCountAndAppendRules) {
  int calls = 0, completions = 0;
  float v = 0;
  Sequence seq = Tweens::NewSequence();
  Tween leg = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.125f);
  seq.AppendInterval(0.125f).AppendCallback([&] { ++calls; }).Append(leg).SetLoops(2).OnComplete([&] {
    ++completions;
  });
  // The delay counts towards the sequence's length: 0.125 interval + 0.125 delay + 0.125 tween =
  // 0.375 s, or 24 frames.
  leg.SetDelay(0.125f);  // an entry's delay may still change until the sequence plays
  Step(1);
  EXPECT_FLOAT_EQ(seq.duration(), 0.375f);
  Step(6);
  EXPECT_EQ(calls, 0);
  // The interval ends on frame 8 and the callback runs in that same frame.
  Step(1);
  EXPECT_EQ(calls, 1);
  Step(40);  // two loops take 0.75 s = 48 frames
  EXPECT_EQ(calls, 2);
  // OnComplete waits for the last loop instead of firing at the end of each one.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(v, 1.f);

  Tween played = Tweens::DelayedCall(1, [] {});
  // One frame is enough to make the tween count as played, which bars it from joining a sequence.
  Step(1);
  Sequence late = Tweens::NewSequence();
  late.AppendInterval(1).Append(played);
  EXPECT_TRUE(log->Has(LogType::Warning, "Only a new tween that is in no other sequence can join a sequence"));
  Step(1);
  late.AppendInterval(1);
  EXPECT_TRUE(log->Has(LogType::Warning, "A sequence takes new entries only before it first plays"));
}

TEST_F(TweenTest, LoopsChainsAndAwaitingCompletion) {
  float v = 0;
  Tween loop = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.25f).SetEase(Ease::Linear).SetLoops(-1);
  // Each loop takes 16 frames, so the second is 8 frames in.
  Step(24);  // 1.5 loops
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  loop.Kill();

  // A pop: up in 0.2 s, then, from its completion, back down; the second tween starts next frame.
  box->set_localScale(Vector3(1));
  std::vector<long long> ends;
  Tweens::ScaleLocal(box, 1.2f, 0.25f).OnComplete([&] {
    ends.push_back(Time::frameCount());
    // Made during frame 16, this tween first advances on frame 17 and ends on 32, so chaining from
    // a completion loses no frame.
    Tweens::ScaleLocal(box, 1.f, 0.25f).SetEase(Ease::InQuad).OnComplete([&] { ends.push_back(Time::frameCount()); });
  });
  const long long start = Time::frameCount();
  Step(40);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0] - start, 16);
  EXPECT_EQ(ends[1] - start, 32);
  EXPECT_EQ(box->localScale(), Vector3(1));

  auto* waiter = box->gameObject()->AddComponent<Waiter>();
  auto* killedWaiter = GameObject::Create("w")->AddComponent<Waiter>();
  Tween finishes = Tweens::DelayedCall(0.25f, [] {});
  Tween killed = Tweens::DelayedCall(5, [] {});
  // Frames have already passed in this test, so the resume frames are measured from here.
  const long long from = Time::frameCount();
  waiter->StartCoroutine(waiter->Await(finishes));
  killedWaiter->StartCoroutine(killedWaiter->Await(killed));
  Step(4);
  killed.Kill();
  Step(20);
  EXPECT_EQ(waiter->resumedAt - from, 17);  // the frame after the one that completed it
  // A kill releases the waiting routine too, on the next frame; otherwise it would wait for a
  // completion that never comes.
  EXPECT_EQ(killedWaiter->resumedAt - from, 5);
}
