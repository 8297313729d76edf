#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "content/CharacterPanel.h"
#include "content/Content.h"
#include "content/Players.h"
#include "content/ui/UiKit.h"
#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "data/SaveSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"
#include "frontend/CardInfo.h"
#include "frontend/CardSmall.h"
#include "frontend/CharacterPanel.h"
#include "frontend/CustomScrollView.h"
#include "frontend/HorizontalSmallCardContainer.h"
#include "frontend/RowRightSide.h"
#include "data/RuntimeVariables.h"
#include "match/MatchServices.h"
#include "rally/GameActions.h"
#include "tests/frontend/MenuFixture.h"

using namespace engine;

namespace {

// Frames for one carousel move to come to rest (0.5 s at 1/64 s, and the frame that ends it).
constexpr int kRestFrames = 33;

class CharacterPanelTest : public testing_support::MenuTest {
 protected:
  // The menu, then the character panel as the main menu's button opens it.
  CharacterPanel* Open(int saved = 0, const char* typedName = "Sam") {
    SceneManager::LoadSceneNow(content::kStartupScene);
    record = GameDataAccessor::gameData;
    runtime = RuntimeVariables::Instance();
    record->lastCharacterSelected = saved;
    record->playerSelectedName = typedName;
    SceneManager::LoadSceneNow(content::kUIScene);
    Step(2);
    ui().ShowCharacterPanel();
    panel = ui().Panel(PanelType::Character)->GetComponent<CharacterPanel>();
    view = panel->scrollView.get();
    return panel;
  }
  // Leaves the panel and opens it again, with another character list when one is given.
  void Reopen(std::vector<std::string> names = {}) {
    ui().ShowMainMenu();
    if (!names.empty()) panel->playerInfoNames = std::move(names);
    ui().ShowCharacterPanel();
    view = panel->scrollView.get();
  }
  static std::vector<std::string> Names(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(fmt::format("Player_{}", i));
    return out;
  }
  CardInfo* Card(int i) const { return view->cards[static_cast<size_t>(i)].get(); }
  std::optional<GameData> Saved() {
    std::ifstream in(TempDir() / "GameData.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return SaveSystem::FromJsonText(s.str());
  }
  int CamerasNamed(const std::string& prefix) const {
    int n = 0;
    for (Camera* camera : ObjectsWith<Camera>())
      if (!camera->gameObject()->destroyRequested() && camera->gameObject()->name().rfind(prefix, 0) == 0) ++n;
    return n;
  }

  std::shared_ptr<GameData> record;
  RuntimeVariables* runtime = nullptr;
  CharacterPanel* panel = nullptr;
  CustomScrollView* view = nullptr;
};

TEST_F(CharacterPanelTest, MovesClampToTheCardsAndTheCapAndWaitForRest) {
  enum Op { kMove, kJump, kSet };
  struct Step_ {
    Op op;
    int arg;
    bool rest;  // let the carousel come to rest first
    int expectIndex;
    bool expectMoving;
  };
  struct Case {
    int cards;
    std::vector<Step_> steps;
  };
  const Case cases[] = {
      {5,
       {{kMove, -1, true, 0, false},  // no wrap at the left end
        {kMove, +1, true, 1, true},
        {kMove, +1, false, 1, true},  // ignored while moving
        {kJump, 3, false, 3, true},   // a jump acts while moving
        {kSet, 3, false, 3, true},    // already centred
        {kJump, 4, true, 4, true},
        {kMove, +1, true, 4, false},  // no wrap at the right end
        {kJump, 5, true, 4, false},
        {kSet, -1, true, 4, false},
        {kSet, 0, true, 0, true}}},
      {7,
       {{kJump, 4, true, 4, true},
        {kMove, +1, true, 4, false},  // cards 5 and 6 are never centred
        {kJump, 5, true, 4, false},
        {kSet, 6, true, 4, false},
        {kJump, 4, true, 4, true},  // the centred card again: a jump still lays out
        {kMove, -1, true, 3, true}}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    Reopen(Names(c.cards));
    ASSERT_EQ(view->cards.size(), static_cast<size_t>(c.cards));
    for (size_t s = 0; s < c.steps.size(); ++s) {
      SCOPED_TRACE(s);
      const Step_& st = c.steps[s];
      if (st.rest) Step(kRestFrames);
      if (st.op == kMove) view->Move(st.arg);
      if (st.op == kJump) view->JumpToIndex(st.arg);
      if (st.op == kSet) view->SetCurrentIndex(st.arg);
      EXPECT_EQ(view->currentIndex, st.expectIndex);
      EXPECT_EQ(runtime->currentCharacterSelected, st.expectIndex);
      EXPECT_EQ(view->isMoving, st.expectMoving);
    }
    Step(kRestFrames);
    EXPECT_FALSE(view->isMoving);
  }
}

TEST_F(CharacterPanelTest, ASwipeMovesOnlyBeyondFiftyPixelsAgainstItsDirection) {
  struct Case {
    float distance;
    int expectIndex;
  };
  // From card 2: rightward brings the left card in, leftward the right one.
  const Case cases[] = {{50.f, 2}, {51.f, 1}, {-50.f, 2}, {-51.f, 3}, {0.f, 2}};
  Open(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    view->JumpToIndex(2);
    Step(kRestFrames);
    // Far from every control: a swipe is read anywhere.
    const Vector2 start{200.f, 20.f};
    Input::scripted().PointerDown(start);
    Step();
    Input::scripted().PointerMove(start + Vector2(c.distance, 0.f));
    Step();
    Input::scripted().PointerUp();
    Step();
    EXPECT_EQ(view->currentIndex, c.expectIndex);
  }
}

TEST_F(CharacterPanelTest, OpeningOnTheSavedCardLaysTheCarouselOutAndComparesAtRest) {
  Open(2);
  ASSERT_EQ(view->cards.size(), 5u);
  // The comparison waits for the carousel to come to rest.
  EXPECT_EQ(panel->playerName->text(), "");
  Step(kRestFrames);
  EXPECT_FALSE(view->isMoving);
  const float w = Card(0)->GetComponent<RectTransform>()->rect().width;
  ASSERT_GT(w, 0.f);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    CardInfo* card = Card(i);
    const bool near = std::abs(i - 2) <= 1;
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, i == 2 ? 1.2f : 0.8f);
    EXPECT_NEAR(card->GetComponent<RectTransform>()->anchoredPosition().x, 0.7f * w * static_cast<float>(i - 2), 1e-3f);
    auto* group = card->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, near ? 1.f : 0.f);
    EXPECT_EQ(group->interactable, near);
    EXPECT_EQ(group->blocksRaycasts, near);
    EXPECT_EQ(card->selectedBtn->interactable, i == 2);
    EXPECT_EQ(card->highlighter->color, i == 2 ? CustomScrollView::kHighlightColor : colors::White);
  }
  // Left, centre and right are placed in that order at count-2, count-1 and count-3, each
  // placement shifting the others: the centre ends on top and the right card where it was put.
  EXPECT_EQ(Card(2)->transform()->GetSiblingIndex(), 4);
  EXPECT_EQ(Card(3)->transform()->GetSiblingIndex(), 2);
  EXPECT_LT(Card(1)->transform()->GetSiblingIndex(), 4);
  EXPECT_EQ(panel->playerName->text(), "Lena");
  EXPECT_EQ(panel->powerScore->powerScore->text(), "0%");

  // A side card's tap centres it; the far cards do not take the pointer.
  auto& uis = Run::Get<UISystem>();
  EXPECT_FALSE(uis.Press(Card(4)->gameObject()));
  ASSERT_TRUE(uis.Press(Card(3)->gameObject())) << uis.lastPressFailure();
  EXPECT_EQ(view->currentIndex, 3);
  Step(kRestFrames);
  // Omar against the owned Lena: 84 power against 78 reads as Lena being lower.
  EXPECT_EQ(panel->powerScore->powerScore->text(), "-7.7%");
  EXPECT_EQ(panel->powerScore->powerScore->color, RowRightSide::kHigherColor);
}

TEST_F(CharacterPanelTest, CompareStatShowsTheOwnedValueAgainstTheCentredOne) {
  struct Case {
    float owned, centred;
    const char* text;
    Color color;
    bool green, red;
  };
  const Case cases[] = {
      {80.f, 100.f, "-25.0%", RowRightSide::kHigherColor, false, true},
      {100.f, 80.f, "+20.0%", RowRightSide::kLowerColor, true, false},
      {90.f, 90.f, "0%", colors::White, false, false},
      {0.f, 50.f, "-100.0%", RowRightSide::kHigherColor, false, true},
      {50.f, 0.f, "+100.0%", RowRightSide::kLowerColor, true, false},
      {0.f, 0.f, "0%", colors::White, false, false},
  };
  Open();
  RowRightSide* row = panel->speedValue.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    row->CompareStat(c.owned, c.centred);
    EXPECT_EQ(row->powerScore->text(), c.text);
    EXPECT_EQ(row->powerScore->color, c.color);
    EXPECT_EQ(row->greenImg->gameObject()->activeSelf(), c.green);
    EXPECT_EQ(row->redImg->gameObject()->activeSelf(), c.red);
    EXPECT_FLOAT_EQ(row->ScoreOrg->value(), c.owned);
    EXPECT_FLOAT_EQ(row->ScorePredic->value(), c.centred);
  }
}

TEST_F(CharacterPanelTest, StarsTakeTheGradientAlongTheRowAndOneStarTakesItsStart) {
  Open();
  CardInfo* card = Card(0);
  ASSERT_EQ(card->stars.size(), 5u);
  card->SetStars(3);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Color expect = i < 3 ? card->starGradient.Evaluate(0.25f * static_cast<float>(i)) : colors::White;
    EXPECT_EQ(card->stars[static_cast<size_t>(i)]->color, expect);
  }
  EXPECT_NE(card->stars[2]->color, card->stars[0]->color);
  // The panel lights the rating's whole stars: Lena's 3.5 gives three, Theo's 4.0 four.
  EXPECT_NE(Card(2)->stars[2]->color, colors::White);
  EXPECT_EQ(Card(2)->stars[3]->color, colors::White);
  EXPECT_NE(Card(1)->stars[3]->color, colors::White);
  EXPECT_EQ(Card(1)->stars[4]->color, colors::White);

  card->stars.resize(1);
  card->SetStars(1);
  const Color one = card->stars[0]->color;
  EXPECT_FALSE(std::isnan(one.r) || std::isnan(one.g) || std::isnan(one.b));
  EXPECT_EQ(one, card->starGradient.Evaluate(0.f));
}

TEST_F(CharacterPanelTest, EachCardDrawsItsOwnCharacterAndARebuildLeavesNothingBehind) {
  Open();
  Step();
  std::vector<std::weak_ptr<RenderTexture>> firstTextures;
  for (int i = 0; i < 5; ++i) firstTextures.push_back(Card(i)->renderTexture);
  Reopen();
  Step(2);
  ASSERT_EQ(view->cards.size(), 5u);
  EXPECT_EQ(CamerasNamed("RenderCamera_"), 5);
  // The first opening's textures are gone, not merely unused.
  for (const auto& texture : firstTextures) EXPECT_TRUE(texture.expired());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    CardInfo* card = Card(i);
    Camera* camera = card->renderCamera.get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->name(), fmt::format("RenderCamera_{}", i));
    EXPECT_EQ(camera->transform()->parent(), nullptr);
    const int layer = LayerMask::NameToLayer(fmt::format("Character_{}", i + 1));
    ASSERT_GE(layer, 0);
    EXPECT_EQ(camera->cullingMask, 1u << layer);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 22.f);
    EXPECT_EQ(camera->backgroundColor, colors::Clear);
    ASSERT_NE(card->renderTexture, nullptr);
    EXPECT_EQ(camera->targetTexture, card->renderTexture);
    EXPECT_EQ(card->characterImage->texture, card->renderTexture);
    EXPECT_EQ(card->renderTexture->width(), 512);
    EXPECT_EQ(card->renderTexture->depth(), 16);
    GameObject* model = card->playerChar.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), nullptr);
    EXPECT_EQ(model->transform()->position(), Vector3(0.f));
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 2.f);
    for (GameObject* part : model->Subtree()) EXPECT_EQ(part->layer(), layer) << part->name();
  }
  // Every live model stands on a card layer of its own: one per card, none left over.
  int models = 0;
  for (int s = 0; s < SceneManager::sceneCount(); ++s)
    for (GameObject* go : SceneManager::GetSceneAt(s)->GetRootGameObjects())
      if (!go->destroyRequested() && go->layer() >= content::layers::FirstCharacterPreview &&
          go->layer() < content::layers::FirstCharacterPreview + content::layers::CharacterPreviewCount)
        ++models;
  EXPECT_EQ(models, 5);

  // Hidden, the panel draws nothing into its cards and shows no model.
  panel->gameObject()->SetActive(false);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(Card(i)->renderCamera->gameObject()->activeSelf());
    EXPECT_FALSE(Card(i)->playerChar->activeSelf());
  }

  // Leaving the menu takes the cards, their cameras and models with it.
  const int errors = log->Count(LogType::Error);
  SceneManager::LoadSceneNow(content::kUIScene);
  Step(2);
  EXPECT_EQ(CamerasNamed("RenderCamera_"), 0);
  EXPECT_EQ(log->Count(LogType::Error), errors);
}

}  // namespace

namespace {

TEST_F(CharacterPanelTest, SelectingSavesOnlyTheCharacterAndTheOwnedCharacterFollows) {
  std::vector<int> heard;
  GameActions::OnCharacterSelected.AddFunction([&](int i) { heard.push_back(i); });
  std::vector<std::string> events;
  MatchServices::analyticsHook = [&](const std::string& name) { events.push_back(name); };
  Open(2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Character_Selection"), 1);
  // Opening selects the saved card, which saves it again, and shows its model in the menu.
  EXPECT_EQ(heard, std::vector<int>{2});
  EXPECT_EQ(LiveCamera(), GlobalUIManager::kCharacterCamera);
  EXPECT_TRUE(ui().characters[2]->activeSelf());
  EXPECT_EQ(Card(2)->btnText->text(), "Selected");
  EXPECT_TRUE(Card(2)->selectedBtn->transform()->GetChild(0)->gameObject()->activeSelf());
  Step(kRestFrames);

  auto& uis = Run::Get<UISystem>();
  ASSERT_TRUE(uis.Press(view->rightButton.get())) << uis.lastPressFailure();
  Step(kRestFrames);
  // Only the centred card's select button takes a tap.
  EXPECT_FALSE(uis.Press(Card(2)->selectedBtn.get()));
  ASSERT_TRUE(uis.Press(Card(3)->selectedBtn.get())) << uis.lastPressFailure();
  EXPECT_EQ(heard, (std::vector<int>{2, 3}));
  EXPECT_EQ(Card(3)->btnText->text(), "Selected");
  EXPECT_EQ(Card(2)->btnText->text(), "Select");
  EXPECT_FALSE(Card(2)->selectedBtn->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(Card(2)->selectedBtn->transform()->GetChild(1)->gameObject()->activeSelf());
  auto saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->lastCharacterSelected, 3);
  // The name the player typed stays theirs.
  EXPECT_EQ(saved->playerSelectedName, std::optional<std::string>("Sam"));
  // The owned character is the one just chosen: the comparison and the result panel show it.
  ASSERT_NE(PlayerProfileManager::Instance()->CurrentPlayerInfo, nullptr);
  EXPECT_EQ(PlayerProfileManager::Instance()->CurrentPlayerInfo->playerName, "Omar");
  EXPECT_EQ(PlayerProfileManager::Instance()->CurrentPlayerInfo->playerObject,
            Resources::Load<Template>(std::string(content::kCharacterBodyPrefix) + "3"));
  EXPECT_EQ(panel->playerName->text(), "Omar");
  EXPECT_EQ(panel->powerScore->powerScore->text(), "0%");
  for (size_t i = 0; i < ui().characters.size(); ++i) EXPECT_EQ(ui().characters[i]->activeSelf(), i == 3) << i;

  view->currentIndex = 7;
  panel->UpdateDisplayedPlayerInfo();
  EXPECT_TRUE(log->Has(LogType::Warning, "Invalid scrollView.currentIndex: 7"));

  ui().GoBack();
  EXPECT_EQ(LiveCamera(), GlobalUIManager::kMenuCamera);
}

TEST_F(CharacterPanelTest, AMissingAssetOrLayerLeavesAGapNotAWrongPicture) {
  Open();
  Reopen({"Player_0", "Nobody", "Player_2"});
  EXPECT_TRUE(log->Has(LogType::Error, "PlayerInfo not found: Nobody"));
  ASSERT_EQ(view->cards.size(), 2u);
  EXPECT_EQ(Card(1)->playerName->text(), "Lena");

  // Without the second card layer the second card's camera sees nothing and no model is made.
  const int layer = LayerMask::NameToLayer("Character_2");
  LayerMask::SetLayerName(layer, "");
  Reopen(Names(3));
  LayerMask::SetLayerName(layer, "Character_2");
  EXPECT_TRUE(log->Has(LogType::Error, "Layer 'Character_2' not found. Please create it in Tags and Layers."));
  EXPECT_EQ(Card(1)->renderCamera->cullingMask, 0u);
  EXPECT_EQ(Card(1)->playerChar.get(), nullptr);
  EXPECT_NE(Card(2)->playerChar.get(), nullptr);
}

// A strip built by hand: three cards of width 100 in an 800 wide content behind a 300 wide view.
class SmallCardStripTest : public CharacterPanelTest {
 protected:
  void Build(int cards, float contentWidth = 800.f, float viewWidth = 300.f) {
    SceneManager::CreateScene("Strip");
    GameObject* canvas = content::uikit::CanvasRoot("StripCanvas");
    GameObject* go = content::uikit::Element("Strip", canvas->transform(), content::uikit::kCentre,
                                             content::uikit::kCentre, {0, 0}, {viewWidth, 120});
    scroll = go->AddComponent<ScrollRect>();
    GameObject* inner = content::uikit::Element("Content", go->transform(), content::uikit::kTopLeft,
                                                content::uikit::kTopLeft, {0, 0}, {contentWidth, 120});
    scroll->content = RectTransform::Of(inner);
    strip = go->AddComponent<HorizontalSmallCardContainer>();
    strip->scrollRect = scroll;
    strip->contentContainer = RectTransform::Of(inner);
    for (int i = 0; i < cards; ++i) {
      GameObject* c = content::uikit::Element(fmt::format("Card{}", i), inner->transform(), content::uikit::kLeft,
                                              content::uikit::kCentre, {0, 0}, {100, 100});
      strip->AddSmallCard(c->AddComponent<CardSmall>());
    }
  }
  float X(int i) const { return strip->smallCards[static_cast<size_t>(i)]->GetComponent<RectTransform>()->anchoredPosition().x; }
  float Scale(int i) const { return strip->smallCards[static_cast<size_t>(i)]->transform()->localScale().x; }
  ScrollRect* scroll = nullptr;
  HorizontalSmallCardContainer* strip = nullptr;
};

TEST_F(SmallCardStripTest, CardsStandInARowAndTheSelectedOneScrollsIntoView) {
  Build(3);
  EXPECT_FLOAT_EQ(X(0), -260.f);
  EXPECT_FLOAT_EQ(X(1), -150.f);
  EXPECT_FLOAT_EQ(X(2), -40.f);
  strip->SelectCard(2);
  RunSeconds(0.4);
  // (50 + 220 - 150) / (800 - 300)
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.24f, 1e-4f);
  EXPECT_FLOAT_EQ(Scale(2), 1.2f);
  EXPECT_FLOAT_EQ(Scale(0), 1.f);

  // Selecting it again does nothing, not even a scroll.
  scroll->set_horizontalNormalizedPosition(0.9f);
  strip->SelectCard(2);
  RunSeconds(0.4);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.9f);

  // Stepping wraps round at both ends.
  strip->SelectNextCard();
  EXPECT_EQ(strip->currentSelectedIndex, 0);
  strip->SelectPreviousCard();
  EXPECT_EQ(strip->currentSelectedIndex, 2);
  strip->SelectCard(3);
  EXPECT_EQ(strip->currentSelectedIndex, 2);
}

TEST_F(SmallCardStripTest, AStripThatFitsItsViewStaysAtItsStart) {
  Build(3, 300.f, 300.f);
  scroll->set_horizontalNormalizedPosition(0.f);
  strip->SelectCard(2);
  RunSeconds(0.4);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.f);
}

TEST_F(CharacterPanelTest, TheStripFollowsAndDrivesTheCarousel) {
  Open();
  Step(kRestFrames);
  HorizontalSmallCardContainer* strip = panel->smallCardContainer.get();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->smallCards.size(), 5u);
  EXPECT_EQ(strip->smallCards[1]->playerName->text(), "Theo");
  EXPECT_EQ(strip->smallCards[1]->playerPower->text(), "82");
  // Card 0 is the strip's start, so it is not scaled up while the carousel rests on it.
  EXPECT_FLOAT_EQ(strip->smallCards[0]->transform()->localScale().x, 1.f);

  auto& uis = Run::Get<UISystem>();
  ASSERT_TRUE(uis.Press(strip->smallCards[3].get())) << uis.lastPressFailure();
  EXPECT_EQ(view->currentIndex, 3);
  Step(kRestFrames);
  EXPECT_FLOAT_EQ(strip->smallCards[3]->transform()->localScale().x, 1.2f);
  view->Move(-1);
  Step(kRestFrames);
  EXPECT_EQ(strip->currentSelectedIndex, 2);

  // With seven characters the strip selects card 6, but the carousel stays within its cap.
  Reopen(Names(7));
  Step(kRestFrames);
  strip->SelectCard(6);
  EXPECT_EQ(strip->currentSelectedIndex, 6);
  EXPECT_EQ(view->currentIndex, 0);
  EXPECT_FALSE(view->isMoving);
}

}  // namespace

namespace {

// Back and in again while a move is under way kills that move's tweens before they finish.
TEST_F(CharacterPanelTest, LeavingMidMoveAndComingBackLeavesTheCarouselFree) {
  Open();
  Step(kRestFrames);
  view->Move(+1);
  ASSERT_TRUE(view->isMoving);
  record->lastCharacterSelected = 99;  // no saved card to jump to this time
  Reopen();
  EXPECT_FALSE(view->isMoving);
  view->Move(+1);
  EXPECT_EQ(view->currentIndex, 1);
  Step(kRestFrames);
  EXPECT_FALSE(view->isMoving);
}

}  // namespace
