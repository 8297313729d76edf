/*
 * Loads match points and checks that the opening cut-scene reports its finish exactly once,
 * whichever way it ends: by its own length, by a skip, or because there is nothing to play.
 * LoadPoint takes whether cut-scene templates are present, and the cut-scene starts in a step
 * after it, so tests step before they look. The flags in `vars` must be set before loading: a
 * match already started plays no cut-scene, and `isUIShown` keeps the controls guide from coming
 * next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "content/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "match/ControlGuidePanel.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/FindObjects.h"
#include "match/CutScene.h"
#include "tests/match/MatchFixture.h"

using match_testing::MatchFixture;

namespace {

class CutsceneManagerTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    GameActions::OnCutSceneFinished.AddFunction([this] { ++finished; });
  }
  // A count and not a flag, so that a second finish is noticed.
  int finished = 0;
};

TEST_F(CutsceneManagerTest, FirstPointPlaysACutSceneForItsLengthThenStarts) {
  GameManager* gm = LoadPoint(true);
  ASSERT_EQ(gm->cutsceneManager->cutscenePrefabs.size(), 2u);
  Step();
  engine::PlayableDirector* director = gm->cutsceneManager->currentDirector.get();
  ASSERT_NE(director, nullptr);
  EXPECT_TRUE(director->isPlaying());
  EXPECT_EQ(events, (std::vector<std::string>{"GamePlay_Screen_"}));
  // The figures wear the characters' bodies.
  auto* scene = gm->cutsceneManager->currentCutscene->GetComponent<CutScene>();
  EXPECT_TRUE(scene->playerBody);
  EXPECT_TRUE(scene->aiPlayerBody);
  // Read from the director that is playing, since there are two templates and the test does not
  // fix which one is shown.
  const float length = director->duration;
  // Stops a little before the end, where nothing may have finished; the 0.2 s below then carry it
  // across.
  RunSeconds(length - 0.1);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(vars->isMatchStarted);
  RunSeconds(0.2);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(vars->isMatchStarted);
  // The finish comes first; the cut-scene object is checked as gone only after one more step.
  Step();
  EXPECT_FALSE(gm->cutsceneManager->currentCutscene);
  EXPECT_TRUE(engine::FindObjectsOfType<CutScene>(true).empty());
}

TEST_F(CutsceneManagerTest, SkipEndsItAtOnceAndFinishesExactlyOnce) {
  // With this set the guide stays away, so the banner can follow the skip without another press.
  vars->isUIShown = true;
  GameManager* gm = LoadPoint(true);
  RunSeconds(1.0);
  engine::GameObject* shown = gm->cutsceneManager->currentCutscene.get();
  ASSERT_NE(shown, nullptr);
  auto* scene = shown->GetComponent<CutScene>();
  scene->skipBtn->onClick.Invoke();
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(finished, 1);
  // A second skip, and one after the cut-scene's own end would have come.
  GameActions::InvokeCutSkipBtnPressed();
  RunSeconds(8.0);
  GameActions::InvokeCutSkipBtnPressed();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(CountOf("banner"), 1);
}

// A new player skips by a click anywhere on the picture or by Enter, Space or the pad's A (the
// "Submit" button), and the same button closes the controls guide that comes next.
TEST_F(CutsceneManagerTest, AClickAnywhereOrSubmitSkipsAndSubmitClosesTheGuide) {
  auto& in = engine::Input::scripted();
  struct Case {
    const char* how;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Submit",
       [&] {
         in.Press(content::input::kSubmit);
         Step(2);
       }},
      {"a click in the middle of the picture",
       [&] {
         in.PointerDown({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f});
         Step();
         in.PointerUp();
         Step();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The case before has started the match and been through the guide. Either state carried over
    // could keep the cut-scene or the guide from showing, so everything is put back before the
    // point is loaded.
    vars->isMatchStarted = false;
    vars->isUIShown = false;
    steps.clear();
    finished = 0;
    GameManager* gm = LoadPoint(true);
    RunSeconds(1.0);
    // Still playing after a second, so the finish below is due to the input and not to the
    // cut-scene's own end.
    ASSERT_TRUE(gm->cutsceneManager->currentCutscene);
    c.act();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(engine::FindObjectsOfType<CutScene>(true).empty());
    RunSeconds(0.5);
    ASSERT_TRUE(gm->controlGuidePanel->gameObject()->activeSelf());
    // The banner waits for the guide to be closed, and the count at the end shows that it comes
    // once.
    EXPECT_FALSE(Has("banner"));
    in.Press(content::input::kSubmit);
    RunSeconds(1.0);
    EXPECT_FALSE(gm->controlGuidePanel->gameObject()->activeSelf());
    EXPECT_EQ(CountOf("banner"), 1);
  }
}

TEST_F(CutsceneManagerTest, LaterPointsAndEmptyListsStartAtTheFirstFrame) {
  struct Case {
    bool started, withTemplates;
  };
  // The first case has templates but a match under way; the second is a first point with no
  // templates. Each alone is enough to finish within a single step, without the screen event a
  // cut-scene sends.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    finished = 0;
    events.clear();
    vars->isMatchStarted = c.started;
    GameManager* gm = LoadPoint(c.withTemplates);
    Step();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(gm->cutsceneManager->currentCutscene);
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(CutsceneManagerTest, ATemplateWithoutTimelineIsSkippedWithAnError) {
  engine::Resources::RegisterTemplate("Cutscenes/Broken", [] { return engine::GameObject::Create("Broken"); });
  GameManager* gm = LoadPoint(true);
  // The list is replaced after loading but before the first step, in which the manager picks from
  // it. The bare object has no director to play, yet the finish must still be reported or the
  // match would never start.
  gm->cutsceneManager->cutscenePrefabs = {engine::Resources::Load<engine::Template>("Cutscenes/Broken")};
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(log->Count(engine::LogType::Error), 1);
  EXPECT_TRUE(events.empty());
}

}  // namespace
