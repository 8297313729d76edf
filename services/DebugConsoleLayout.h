#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

// The debug console's geometry and colours, kept apart from the GUI that draws them. Rectangles
// are screen pixels from the top-left: x, y, width, height.
namespace debug_console {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The window's size when it wakes on a screen of this size.
engine::Vector2 InitialSize(engine::Vector2 screen, engine::Vector2 minWindowSize);
// The window shrunk to the screen less the margin on each side, then moved inside it.
Rect FitToScreen(Rect window, engine::Vector2 screen, float margin);
// The window's size while its corner is dragged to the mouse: within the size limits, then short
// of the screen's right and bottom edges by the margin.
engine::Vector2 ResizeTo(Rect window, engine::Vector2 mouse, engine::Vector2 minSize, engine::Vector2 maxSize,
                         engine::Vector2 screen, float margin);
// The corner square that starts a resize.
Rect ResizeHandle(Rect window, engine::Vector2 handleSize);
// Left and top edges inside, right and bottom ones outside.
bool Contains(Rect r, engine::Vector2 point);

// Red below 30 frames per second, yellow below 60, green from 60.
engine::Color FpsColor(float fps);
inline const engine::Color kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};

// The scroll view's content height with n custom values.
float ContentHeight(int customCount);

// One section: the header label and the box under it, in the scroll view's content.
struct Section {
  std::string title;
  Rect header;
  Rect box;
};
// PERFORMANCE, SYSTEM INFO, SCENE STATS, CUSTOM STATS (only with custom values) and CONTROLS for
// a window of this width.
std::vector<Section> Sections(float windowWidth, int customCount);

}  // namespace debug_console
