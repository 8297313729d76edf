/*
 * Keeps a row of small cards in step with the large carousel. AddSmallCard gives a card its tap
 * handler and place, and taps, step buttons and SyncWithMainView all end in SelectCard. That one
 * method moves the highlight, scrolls the strip and passes the index on to the carousel. A card is
 * known by its position in smallCards, so the order of adding must match the carousel's order.
 */
#include "frontend/HorizontalSmallCardContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "frontend/CardSmall.h"
#include "frontend/CharacterPanel.h"
#include "frontend/CustomScrollView.h"

namespace {
engine::RectTransform* RectOf(CardSmall* card) { return card ? card->GetComponent<engine::RectTransform>() : nullptr; }
}  // namespace

void HorizontalSmallCardContainer::Start() {
  // The guard keeps a second Start from adding the listeners twice, which would make one press
  // step two cards.
  if (bound_) return;
  bound_ = true;
  if (previousButton) previousButton->onClick.AddListener([this] { SelectPreviousCard(); });
  if (nextButton) nextButton->onClick.AddListener([this] { SelectNextCard(); });
}

void HorizontalSmallCardContainer::AddSmallCard(CardSmall* card) {
  if (!card) return;
  smallCards.push_back(card);
  // The index is fixed in the tap handler below, so cards may only be appended; an insertion or
  // removal in the middle would make later taps select the wrong card.
  const int index = static_cast<int>(smallCards.size()) - 1;
  auto* button = card->GetComponent<engine::Button>();
  if (!button) button = card->gameObject()->AddComponent<engine::Button>();
  // Clears earlier handlers, so a card that is added again answers with its new index alone.
  button->onClick.RemoveAllListeners();
  engine::Ref<HorizontalSmallCardContainer> self = this;
  button->onClick.AddListener([self, index] {
    if (HorizontalSmallCardContainer* strip = self.get()) strip->SelectCard(index);
  });
  card->transform()->set_localScale(engine::Vector3(normalCardScale));
  UpdateContentLayout();
}

void HorizontalSmallCardContainer::UpdateContentLayout() {
  if (!contentContainer || smallCards.empty()) return;
  engine::RectTransform* first = RectOf(smallCards.front().get());
  if (!first) return;
  // The first card's width stands for all of them. With a width of 100 and a spacing of 10, cards
  // 0, 1 and 2 stand at x = -260, -150 and -40.
  const float w = first->rect().width;
  for (int i = 0; i < static_cast<int>(smallCards.size()); ++i)
    if (engine::RectTransform* rect = RectOf(smallCards[static_cast<size_t>(i)].get()))
      rect->set_anchoredPosition({(w + cardSpacing) * static_cast<float>(i) + kFirstCardX, 0.f});
  contentContainer->set_anchoredPosition({0.f, 0.f});
}

void HorizontalSmallCardContainer::SelectCard(int index) {
  const int count = static_cast<int>(smallCards.size());
  if (index < 0 || index >= count || index == currentSelectedIndex) return;
  const int previous = currentSelectedIndex;
  // Set before the carousel is told, so a call back through SyncWithMainView with the same index
  // stops at the check above instead of looping.
  currentSelectedIndex = index;
  if (highlightSelectedCard) {
    if (previous >= 0 && previous < count)
      if (CardSmall* card = smallCards[static_cast<size_t>(previous)].get())
        engine::Tweens::ScaleLocal(card->transform(), normalCardScale, highlightDuration);
    if (CardSmall* card = smallCards[static_cast<size_t>(index)].get())
      engine::Tweens::ScaleLocal(card->transform(), selectedCardScale, highlightDuration);
  }
  ScrollToCard(index);
  if (CharacterPanel* panel = characterPanel.get())
    if (CustomScrollView* view = panel->scrollView.get()) view->SetCurrentIndex(index);
}

void HorizontalSmallCardContainer::SelectPreviousCard() {
  const int count = static_cast<int>(smallCards.size());
  if (count == 0) return;
  // Steps back from the first card to the last: with 5 cards, 0 leads to 4. A lone card leads to
  // itself, which SelectCard ignores.
  SelectCard(currentSelectedIndex > 0 ? currentSelectedIndex - 1 : count - 1);
}

void HorizontalSmallCardContainer::SelectNextCard() {
  const int count = static_cast<int>(smallCards.size());
  if (count == 0) return;
  SelectCard(currentSelectedIndex < count - 1 ? currentSelectedIndex + 1 : 0);
}

void HorizontalSmallCardContainer::ScrollToCard(int index) {
  if (!scrollRect || !contentContainer || smallCards.empty()) return;
  engine::RectTransform* first = RectOf(smallCards.front().get());
  const float w = first ? first->rect().width : 0.f;
  const float content = contentContainer->rect().width;
  engine::RectTransform* viewport = scrollRect->viewport ? scrollRect->viewport.get() : scrollRect->GetComponent<engine::RectTransform>();
  const float view = viewport ? viewport->rect().width : 0.f;
  // Distance from the left edge of the row to the middle of the card: width 100, spacing 10 and
  // index 3 give 50 + 330 = 380.
  const float centre = w * 0.5f + (w + cardSpacing) * static_cast<float>(index);
  // A strip that fits its viewport has nowhere to scroll.
  const float slack = content - view;
  // Scroll position from 0 to 1 that puts the card mid-view. Centre 380, view 300 and content 800
  // give (380 - 150) / 500 = 0.46; card 0 would give a negative value and is clamped to 0.
  const float target = slack > 0.f ? engine::math::Clamp01((centre - view * 0.5f) / slack) : 0.f;
  engine::Ref<engine::ScrollRect> scroll = scrollRect.get();
  // Both lambdas hold the Ref and test it at each step, because the scroll view may go away while
  // the tween runs.
  engine::Tweens::To([scroll] { return scroll ? scroll->horizontalNormalizedPosition() : 0.f; },
                     [scroll](float v) {
                       if (scroll) scroll->set_horizontalNormalizedPosition(v);
                     },
                     target, kScrollDuration, scroll.get())
      .SetEase(engine::Ease::OutQuad);
}

void HorizontalSmallCardContainer::ClearCards() {
  smallCards.clear();
  currentSelectedIndex = 0;
  if (!contentContainer) return;
  engine::Transform* content = contentContainer->transform();
  // Counting upwards works because destroyed objects leave at the end of the frame, so the
  // children do not shift during the loop.
  for (int i = 0; i < content->childCount(); ++i) engine::Destroy(content->GetChild(i)->gameObject());
}
