/*
 * Keeps the drawing size in two file-wide ints that start at the defaults, return to them through
 * the reset callback and stay at least 1.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Run.h"

namespace engine {

namespace {
int g_w = Screen::kDefaultWidth;
int g_h = Screen::kDefaultHeight;
const bool g_reset = Run::OnReset([] {
  g_w = Screen::kDefaultWidth;
  g_h = Screen::kDefaultHeight;
});
}  // namespace

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int width, int height) {
  g_w = std::max(1, width);
  g_h = std::max(1, height);
}

}  // namespace engine
