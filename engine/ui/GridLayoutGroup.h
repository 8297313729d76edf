#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Cells of one size in rows from the top-left corner.
class GridLayoutGroup final : public LayoutGroup {
 public:
  GridLayoutGroup() = default;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  // Columns per row; 0 fits as many as the width allows.
  int constraintCount = 0;
  void Arrange() override;
  float PreferredSize(int axis) const override;

 private:
  int Columns() const;
};

}  // namespace engine
