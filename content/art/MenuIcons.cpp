/*
 * Draws the menu icons from coverage functions instead of image files. Shapes maps each icon name
 * to a function that combines discs, rings, boxes and triangles into a value from 0 to 1: max
 * joins parts, and multiplying by 1 - coverage cuts one out. MenuIcon looks up the name, runs the
 * function at each pixel centre and stores the result as the alpha of white. Names must match
 * exactly; an unknown one gives a null sprite, which callers have to expect.
 */
#include "content/art/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace content::art {

namespace {
constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// Coverage helpers in icon units (0..1 across, y up), softened over about one pixel.
float Soft(float distanceInside) { return std::clamp(distanceInside * kSize + 0.5f, 0.f, 1.f); }
float Disc(float x, float y, float cx, float cy, float r) { return Soft(r - std::hypot(x - cx, y - cy)); }
// r is the radius of the middle of the band and w its full width: r 0.2 with w 0.09 covers radii
// 0.155 to 0.245.
float Ring(float x, float y, float cx, float cy, float r, float w) {
  return Soft(w * 0.5f - std::fabs(std::hypot(x - cx, y - cy) - r));
}
// The nearest side decides the coverage. The lower left corner must come first, as swapped corners
// leave no inside.
float Box(float x, float y, float x0, float y0, float x1, float y1) {
  return Soft(std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y)));
}
// Inside a triangle, by the smallest distance to its three edges.
float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  // Signed distance from the point to the line through p and q, with the sign telling the side.
  // Dividing by the length keeps it in the icon units that Soft expects, so the two corners must
  // differ.
  auto edge = [&](float px, float py, float qx, float qy) {
    const float nx = qy - py, ny = px - qx, len = std::hypot(nx, ny);
    return ((x - px) * nx + (y - py) * ny) / len;
  };
  // Clockwise corners make all three distances positive inside, and the smallest belongs to the
  // nearest edge. In the other order all three are negative there, which the next check handles.
  float d = std::min({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
  // Wound either way.
  if (edge(ax, ay, bx, by) < 0 && edge(bx, by, cx, cy) < 0 && edge(cx, cy, ax, ay) < 0)
    d = -std::max({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
  return Soft(d);
}

using Shape = std::function<float(float, float)>;

// Built on the first call and then kept. Returning a reference to the one map lets MenuIcon
// compare the results of find and end from separate calls.
const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"Home",
       [](float x, float y) {
         const float roof = Triangle(x, y, 0.1f, 0.52f, 0.9f, 0.52f, 0.5f, 0.9f);
         const float body = Box(x, y, 0.22f, 0.12f, 0.78f, 0.55f);
         const float door = Box(x, y, 0.42f, 0.12f, 0.58f, 0.36f);
         // Only the body needs the door cut out, since the roof starts at 0.52, above the door's
         // top at 0.36.
         return std::max(roof, body * (1.f - door));
       }},
      {"Shop",
       [](float x, float y) {
         const float bag = Box(x, y, 0.18f, 0.1f, 0.82f, 0.64f);
         // The last factor keeps just the half of the ring above the bag's top edge.
         const float handle = Ring(x, y, 0.5f, 0.64f, 0.17f, 0.07f) * (y > 0.64f ? 1.f : 0.f);
         return std::max(bag, handle);
       }},
      {"Gear",
       [](float x, float y) {
         const float a = std::atan2(y - 0.5f, x - 0.5f);
         const float r = std::hypot(x - 0.5f, y - 0.5f);
         // The cosine runs through eight periods around the circle, giving eight teeth. The
         // threshold of 0.2 makes each tooth a little narrower than the gap beside it.
         const float teeth = std::cos(a * 8.f) > 0.2f ? 0.42f : 0.33f;
         const float outer = Soft(teeth - r);
         const float hole = Disc(x, y, 0.5f, 0.5f, 0.13f);
         return outer * (1.f - hole);
       }},
      {"Settings",
       [](float x, float y) {
         float v = 0.f;
         // The two arrays pair up by index: the bar at height 0.25 has its knob at 0.66.
         const float rows[3] = {0.25f, 0.5f, 0.75f};
         const float knobs[3] = {0.66f, 0.34f, 0.58f};
         for (int i = 0; i < 3; ++i) {
           v = std::max(v, Box(x, y, 0.12f, rows[i] - 0.035f, 0.88f, rows[i] + 0.035f));
           v = std::max(v, Disc(x, y, knobs[i], rows[i], 0.09f));
         }
         return v;
       }},
      {"Lock",
       [](float x, float y) {
         const float body = Box(x, y, 0.2f, 0.1f, 0.8f, 0.55f);
         // Cut at the body's top edge. Otherwise the bottom of the ring, at heights 0.335 to
         // 0.425, would show through the keyhole, which spans 0.27 to 0.41.
         const float shackle = Ring(x, y, 0.5f, 0.58f, 0.2f, 0.09f) * (y > 0.55f ? 1.f : 0.f);
         const float hole = Disc(x, y, 0.5f, 0.34f, 0.07f);
         return std::max(body * (1.f - hole), shackle);
       }},
      {"Play", [](float x, float y) { return Triangle(x, y, 0.28f, 0.15f, 0.28f, 0.85f, 0.85f, 0.5f); }},
      {"Trophy",
       [](float x, float y) {
         // Cut flat at 0.45, where the stem ends, and at 0.88, within the height of the rim.
         const float cup = Disc(x, y, 0.5f, 0.62f, 0.28f) * (y > 0.45f ? 1.f : 0.f) * (y < 0.88f ? 1.f : 0.f);
         const float rim = Box(x, y, 0.22f, 0.82f, 0.78f, 0.9f);
         const float stem = Box(x, y, 0.45f, 0.22f, 0.55f, 0.45f);
         const float base = Box(x, y, 0.3f, 0.1f, 0.7f, 0.22f);
         const float handles = std::max(Ring(x, y, 0.2f, 0.68f, 0.1f, 0.05f), Ring(x, y, 0.8f, 0.68f, 0.1f, 0.05f));
         return std::max({cup, rim, stem, base, handles});
       }},
      {"Target",
       [](float x, float y) {
         // The bands cover radii 0.34 to 0.42 and 0.18 to 0.26, which leaves clear gaps around the
         // dot of radius 0.08.
         return std::max({Ring(x, y, 0.5f, 0.5f, 0.38f, 0.08f), Ring(x, y, 0.5f, 0.5f, 0.22f, 0.08f),
                          Disc(x, y, 0.5f, 0.5f, 0.08f)});
       }},
      {"Book",
       [](float x, float y) {
         const float left = Box(x, y, 0.12f, 0.2f, 0.47f, 0.8f);
         const float right = Box(x, y, 0.53f, 0.2f, 0.88f, 0.8f);
         return std::max(left, right);
       }},
  };
  return shapes;
}
}  // namespace

std::shared_ptr<engine::Sprite> MenuIcon(const std::string& name) {
  auto shape = Shapes().find(name);
  if (shape == Shapes().end()) return nullptr;
  auto t = engine::Texture2D::Painted(kSize, kSize, [draw = shape->second](engine::Texture2D& p) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float a = draw((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
        p.SetPixel(x, y, engine::Color(1.f, 1.f, 1.f, a));
      }
  }, true);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  return std::make_shared<engine::Sprite>(t, "Icon_" + name);
}

}  // namespace content::art
