#pragma once

namespace engine {

// The size of what the game draws into, in pixels: the window's drawable area, or a fixed size
// when there is no window.
class Screen {
 public:
  static int width();
  static int height();
  // The window sets this on every resize; tests set it to lay the UI out at a chosen size.
  static void SetSize(int width, int height);
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
};

}  // namespace engine
