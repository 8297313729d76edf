#pragma once
#include "engine/render/Color.h"

// The colours a quality button's two pictures take in one state (selected or not).
struct SelectionColor {
  engine::Color BGColor = engine::colors::White;
  engine::Color FGColor = engine::colors::White;
};
