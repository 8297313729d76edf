/*
 * Plain arithmetic for the console window: each function works from its arguments and returns a
 * value, so nothing is kept between calls. The window functions hold a rectangle within size
 * limits and margins, and Sections stacks the scroll view's boxes from the top down. ContentHeight
 * has its own numbers instead of asking Sections, so a changed box height or gap must be carried
 * into both.
 */
#include "services/DebugConsoleLayout.h"

#include <algorithm>

namespace debug_console {

namespace {
// A value below the minimum takes the minimum, else one above the maximum takes the maximum (so
// a window larger than the room left sits at the margin).
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

engine::Vector2 InitialSize(engine::Vector2 screen, engine::Vector2 minWindowSize) {
  return {std::min(minWindowSize.x, 0.4f * screen.x), std::min(minWindowSize.y, 0.8f * screen.y)};
}

Rect FitToScreen(Rect w, engine::Vector2 screen, float m) {
  w.width = std::min(w.width, screen.x - 2 * m);
  w.height = std::min(w.height, screen.y - 2 * m);
  // The size is cut first because the furthest allowed position depends on it. With a 300 wide
  // window at x 600, a screen of 800 and a margin of 10, x becomes 800 - 300 - 10 = 490.
  w.x = Clamp(w.x, m, screen.x - w.width - m);
  w.y = Clamp(w.y, m, screen.y - w.height - m);
  return w;
}

engine::Vector2 ResizeTo(Rect w, engine::Vector2 mouse, engine::Vector2 minSize, engine::Vector2 maxSize,
                         engine::Vector2 screen, float m) {
  float width = Clamp(mouse.x - w.x, minSize.x, maxSize.x);
  float height = Clamp(mouse.y - w.y, minSize.y, maxSize.y);
  // The screen limit comes after the size limits and so wins over the minimum: a window at x 600
  // on that 800 wide screen gets 190, even with a minimum of 300.
  width = std::min(width, screen.x - w.x - m);
  height = std::min(height, screen.y - w.y - m);
  return {width, height};
}

Rect ResizeHandle(Rect w, engine::Vector2 size) {
  return {w.x + w.width - size.x, w.y + w.height - size.y, size.x, size.y};
}

bool Contains(Rect r, engine::Vector2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

engine::Color FpsColor(float fps) {
  if (fps < 30.f) return {1, 0, 0, 1};
  if (fps < 60.f) return kYellow;
  return {0, 1, 0, 1};
}

float ContentHeight(int n) {
  if (n <= 0) return 390.f;
  return 325.f + (25.f + std::min(25.f * static_cast<float>(n) + 20.f, 120.f)) + 10.f + 65.f;
}

std::vector<Section> Sections(float windowWidth, int n) {
  const float w = windowWidth - 20.f;
  std::vector<Section> out;
  float y = 0;
  auto add = [&](const char* title, float h) {
    out.push_back({title, {0, y, w, 20}, {0, y + 25, w, h}});
    y += 25 + h;
  };
  add("PERFORMANCE", 70);
  y += 10;
  add("SYSTEM INFO", 100);
  y += 10;
  add("SCENE STATS", 50);
  y += 10;
  if (n > 0) {
    // One value gives a box of 45, which moves the CONTROLS header from y 325 to 325 + 25 + 45 +
    // 10 = 405.
    add("CUSTOM STATS", std::min(25.f * static_cast<float>(n) + 20.f, 100.f));
    y += 10;
  }
  add("CONTROLS", 40);
  return out;
}

}  // namespace debug_console
