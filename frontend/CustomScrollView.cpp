/*
 * Slides a row of cards so that the one at currentIndex stands in the centre, with its neighbours
 * visible and the rest faded out. Arrows, swipes and taps on a side card end in GoTo, which
 * records the index and starts a layout of tweens. When the last position tween of that layout
 * ends, OnLayoutRest clears isMoving, updates the highlights and has the panel refresh its
 * comparison. Cards are added one by one, and ClearCards must run before their objects are
 * destroyed and the row is rebuilt.
 */
#include "frontend/CustomScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/CardInfo.h"
#include "frontend/CharacterPanel.h"
#include "data/RuntimeVariables.h"

namespace {
engine::CanvasGroup* AlphaGroupOf(CardInfo* card) {
  auto* group = card->GetComponent<engine::CanvasGroup>();
  return group ? group : card->gameObject()->AddComponent<engine::CanvasGroup>();
}
// This is a button on the card object itself, added on demand so that a tap on a side card can
// bring it to the centre.
engine::Button* OwnButtonOf(CardInfo* card) {
  auto* button = card->GetComponent<engine::Button>();
  return button ? button : card->gameObject()->AddComponent<engine::Button>();
}
}  // namespace

int CustomScrollView::IndexLimit() const {
  // With no cards this is -1, so JumpToIndex and SetCurrentIndex refuse every index.
  return std::min(static_cast<int>(cards.size()) - 1, kMaxCentredIndex);
}

void CustomScrollView::Start() {
  if (bound_) return;
  bound_ = true;
  if (leftButton) leftButton->onClick.AddListener([this] { Move(-1); });
  if (rightButton) rightButton->onClick.AddListener([this] { Move(+1); });
}

void CustomScrollView::Update() {
  if (engine::Input::GetPointerDown()) startTouchPos = engine::Input::pointerPosition();
  if (engine::Input::GetPointerUp()) {
    endTouchPos = engine::Input::pointerPosition();
    // Only the horizontal distance counts. A drag from x 500 to 300 gives -200 and, if that is
    // past the threshold, moves one card forward.
    const float distance = endTouchPos.x - startTouchPos.x;
    // A rightward swipe brings the card on the left to the centre.
    if (std::fabs(distance) > kSwipeThreshold) Move(distance > 0.f ? -1 : +1);
  }
}

void CustomScrollView::Move(int direction) {
  // Steps asked for during a move are dropped, not queued.
  if (isMoving) return;
  int target = currentIndex + direction;
  // Clamps to both ends. With three cards and index 2 centred, a step forward gives 3, cut back to
  // at most 2, and a target equal to the current index starts no layout.
  target = target < 0 ? 0 : std::min({target, static_cast<int>(cards.size()) - 1, kMaxCentredIndex});
  if (target == currentIndex) return;
  GoTo(target);
}

void CustomScrollView::JumpToIndex(int index) {
  // Unlike SetCurrentIndex, this accepts the index already centred, so the panel's jump to a saved
  // index 0 still stores it in RuntimeVariables.
  if (index < 0 || index > IndexLimit()) return;
  GoTo(index);
}

void CustomScrollView::SetCurrentIndex(int index) {
  if (index < 0 || index > IndexLimit() || index == currentIndex) return;
  GoTo(index);
}

void CustomScrollView::GoTo(int index) {
  // The index names the target from the start of the move, while isMoving tells that the cards
  // have not arrived yet.
  currentIndex = index;
  isMoving = true;
  // SelectCard takes the character from this value, so it must follow each change of the centred
  // card.
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->currentCharacterSelected = index;
  UpdateCardPositions();
}

void CustomScrollView::SetButtonsAndChilds(CardInfo* card) {
  cards.push_back(card);
  if (cards.size() == 1) currentIndex = 0;
  // Each card added lays out the whole row again, without setting isMoving.
  UpdateCardPositions();
}

void CustomScrollView::StopFades() {
  for (const auto& ref : cards) {
    CardInfo* card = ref.get();
    if (!card) continue;
    if (auto* group = card->GetComponent<engine::CanvasGroup>()) engine::Tweens::KillTweensOf(group);
    engine::Tweens::KillTweensOf(card);
  }
}

void CustomScrollView::ClearCards() {
  // Must come before the list is emptied, since the fades are found through the cards in it.
  StopFades();
  cards.clear();
  currentIndex = 0;
  // A layout whose cards went away never finishes; nothing is moving any more.
  isMoving = false;
}

void CustomScrollView::UpdateCardPositions() {
  if (cards.empty()) return;
  CardInfo* first = cards.front().get();
  engine::RectTransform* firstRect = first ? first->GetComponent<engine::RectTransform>() : nullptr;
  // The first card's width sets the spacing for all, so the cards are taken to be equally wide.
  const float w = firstRect ? firstRect->rect().width : 0.f;
  StopFades();

  const int count = static_cast<int>(cards.size());
  const int c = currentIndex;
  // Each layout counts its own position tweens down; an earlier layout's tweens run on beside.
  auto pending = std::make_shared<int>(count);
  // The tweens may outlive this view, so the callbacks hold a Ref and test it instead of capturing
  // this.
  engine::Ref<CustomScrollView> self = this;
  auto rest = [pending, self] {
    if (--*pending != 0) return;
    if (CustomScrollView* view = self.get()) view->OnLayoutRest();
  };

  for (int i = 0; i < count; ++i) {
    CardInfo* card = cards[static_cast<size_t>(i)].get();
    if (!card) {
      // Each card must count down exactly once, or the layout never comes to rest. With three
      // cards of which one is gone, the count drops to 2 here and the two position tweens bring it
      // to 0.
      rest();
      continue;
    }
    const bool near = std::abs(i - c) <= 1;
    engine::Transform* t = card->transform();
    engine::Tweens::ScaleLocal(t, i == c ? centerScale : sideScale, moveDuration);
    if (auto* rect = card->GetComponent<engine::RectTransform>()) {
      engine::Ref<engine::RectTransform> r = rect;
      engine::Tweens::To([r] { return r ? r->anchoredPosition() : engine::Vector2(0.f); },
                         [r](engine::Vector2 p) {
                           if (r) r->set_anchoredPosition(p);
                         },
                         engine::Vector2(kCardSpacing * w * static_cast<float>(i - c), 0.f), moveDuration, rect)
          .OnComplete(rest);
    } else {
      rest();
    }
    engine::CanvasGroup* group = AlphaGroupOf(card);
    engine::Ref<engine::CanvasGroup> g = group;
    engine::Tweens::Fade([g] { return g ? g->alpha : 0.f; },
                         [g](float a) {
                           if (g) g->alpha = a;
                         },
                         near ? 1.f : 0.f, moveDuration, group);
    // Set at once, not when the fade ends, so a card on its way out stops taking input while it
    // can still be seen.
    group->interactable = near;
    group->blocksRaycasts = near;
    // A side card's select button stays off because SelectCard chooses the centred character,
    // whichever card it is called on.
    if (card->selectedBtn) card->selectedBtn->interactable = i == c;
    if (near) {
      engine::Button* own = OwnButtonOf(card);
      // Each layout adds a listener anew, so the old ones go first or they would pile up. The
      // centred card is left with none.
      own->onClick.RemoveAllListeners();
      if (i != c)
        own->onClick.AddListener([self, i] {
          CustomScrollView* view = self.get();
          if (view && !view->isMoving) view->JumpToIndex(i);
        });
    }
  }

  // The centred card on top, then its left and its right neighbour, placed in index order.
  for (int i = std::max(0, c - 1); i <= std::min(count - 1, c + 1); ++i) {
    CardInfo* card = cards[static_cast<size_t>(i)].get();
    if (!card) continue;
    const int place = i == c ? count - 1 : (i == c - 1 ? count - 2 : count - 3);
    card->transform()->SetSiblingIndex(place);
  }
}

void CustomScrollView::OnLayoutRest() {
  isMoving = false;
  UpdateCameraStates();
  if (CharacterPanel* panel = characterPanel.get()) panel->UpdateDisplayedPlayerInfo();
}

void CustomScrollView::UpdateCameraStates() {
  const int c = currentIndex;
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    CardInfo* card = cards[static_cast<size_t>(i)].get();
    if (!card) continue;
    if (auto* camera = card->GetComponentInChildren<engine::Camera>(true)) camera->set_enabled(std::abs(i - c) <= 1);
    // The others go back to white, so the card that was centred before loses its highlight.
    if (card->highlighter) card->highlighter->color = i == c ? kHighlightColor : engine::colors::White;
  }
}
