#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class CardInfo;
class CharacterPanel;

// The character carousel: the centred card large and in front, its two neighbours smaller at
// its sides, every other card faded out. It moves by a horizontal swipe anywhere on the screen,
// by the arrow buttons or by a tap on a side card, one move at a time, and never wraps.
class CustomScrollView : public engine::Behaviour {
 public:
  // No move centres a card beyond this index, however many cards there are.
  static constexpr int kMaxCentredIndex = 4;
  // A swipe must cover more than this many screen pixels sideways.
  static constexpr float kSwipeThreshold = 50.f;
  // Side cards stand this many card widths apart.
  static constexpr float kCardSpacing = 0.7f;
  static constexpr engine::Color kHighlightColor{254.f / 255.f, 21.f / 255.f, 85.f / 255.f, 1.f};

  // Told when the carousel comes to rest; may be absent.
  engine::Ref<CharacterPanel> characterPanel;
  int currentIndex = 0;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  float moveDuration = 0.5f;
  float centerScale = 1.2f;
  float sideScale = 0.8f;
  // A move is under way: swipes, arrows and side-card taps are ignored.
  bool isMoving = false;
  std::vector<engine::Ref<CardInfo>> cards;
  engine::Vector2 startTouchPos{0.f};
  engine::Vector2 endTouchPos{0.f};
  // Layout hints nothing reads.
  engine::Ref<engine::RectTransform> parentContainer;
  float spacingX = 0.f;

  virtual ~CustomScrollView() = default;

  // Steps by -1 or +1, clamped to the cards and the index cap.
  void Move(int direction);
  // Centres the card; ignored outside 0..min(count - 1, cap), even while moving.
  void JumpToIndex(int index);
  // As JumpToIndex, but also ignored for the card already centred.
  void SetCurrentIndex(int index);
  // Appends a card and lays the carousel out again.
  void SetButtonsAndChilds(CardInfo* card);
  // Forgets the cards (the panel destroys them) and stops their fades.
  void ClearCards();
  virtual void UpdateCardPositions();
  // Per card: a camera of the card's own hierarchy on only near the centre, and the highlight.
  void UpdateCameraStates();

  // The highest index a move may centre with the cards there are now.
  int IndexLimit() const;

  void Start() override;
  void Update() override;

 protected:
  // Centres index and lays out; the common end of Move, JumpToIndex and SetCurrentIndex.
  void GoTo(int index);
  // Stops the fade of each card's alpha group and the tweens on each card component.
  void StopFades();
  // The carousel came to rest after a layout.
  void OnLayoutRest();

 private:
  bool bound_ = false;
};
