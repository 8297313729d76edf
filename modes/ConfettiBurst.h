#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"

// Confetti over a screen: while its object is active, paper bits fall from the top edge of its
// rectangle, drifting and turning, and start again from the top when they leave the bottom.
class ConfettiBurst : public engine::Behaviour {
 public:
  ConfettiBurst() = default;
  int pieces = 70;
  float fallSpeedMin = 260.f;
  float fallSpeedMax = 520.f;
  float drift = 90.f;
  std::vector<engine::Color> colors;

  void OnEnable() override;
  void Update() override;

 private:
  struct Piece {
    engine::Ref<engine::RectTransform> rect;
    float speed = 0.f;
    float sway = 0.f;
    float phase = 0.f;
  };
  void Place(Piece& p, bool anywhere);
  std::vector<Piece> pieces_;
};
