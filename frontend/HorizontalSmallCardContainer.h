#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class CardSmall;
class CharacterPanel;

// A horizontal strip of small character cards that follows the carousel (its selected card is
// the centred character, scaled up and scrolled into view) and drives it (a tap or a step
// button centres that character).
class HorizontalSmallCardContainer : public engine::Behaviour {
 public:
  // Where the first card stands in the content, and how long the scroll takes.
  static constexpr float kFirstCardX = -260.f;
  static constexpr float kScrollDuration = 0.3f;

  engine::Ref<CharacterPanel> characterPanel;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> contentContainer;
  float cardSpacing = 10.f;
  bool highlightSelectedCard = true;
  float selectedCardScale = 1.2f;
  float normalCardScale = 1.f;
  float highlightDuration = 0.25f;
  engine::Ref<engine::Button> previousButton;
  engine::Ref<engine::Button> nextButton;
  // Nothing reads it.
  int visibleCardsCount = 5;
  std::vector<engine::Ref<CardSmall>> smallCards;
  int currentSelectedIndex = 0;

  void AddSmallCard(CardSmall* card);
  // Forgets the cards and destroys every object in the content.
  void ClearCards();
  // Ignored out of range or for the card already selected.
  void SelectCard(int index);
  // Step with wrap-around.
  void SelectPreviousCard();
  void SelectNextCard();
  void ScrollToCard(int index);
  void UpdateContentLayout();
  void SyncWithMainView(int index) { SelectCard(index); }

  void Start() override;

 private:
  bool bound_ = false;
};
