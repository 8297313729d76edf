/*
 * Paints white sprites whose shape lies entirely in the alpha channel. The star and the arrows are
 * polygons in 0..1 units that Shape turns into pixels by counting the samples that fall inside.
 * The stage glow needs no polygon and computes its alpha from a formula at each pixel.
 */
#include "content/art/CardArt.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace content::art {

namespace {
constexpr int kShapeSize = 64;
constexpr int kSamples = 4;  // per axis, for smooth edges

struct Point {
  float x, y;
};

// Even-odd test: a ray to the right of the point flips the answer at each edge it crosses, so the
// winding of the polygon does not matter. An empty polygon contains nothing.
bool Inside(const std::vector<Point>& polygon, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    // The first comparison is false for horizontal edges, which keeps the division away from a
    // zero height, and it counts a corner that the outline passes through once.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// White where the polygon (in 0..1 units, y up) covers the pixel, clear elsewhere.
std::shared_ptr<engine::Texture2D> Shape(const std::vector<Point>& polygon) {
  auto t = engine::Texture2D::Painted(kShapeSize, kShapeSize, [polygon](engine::Texture2D& p) {
    for (int y = 0; y < kShapeSize; ++y)
      for (int x = 0; x < kShapeSize; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const float px = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kShapeSize;
            const float py = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kShapeSize;
            if (Inside(polygon, px, py)) ++hits;
          }
        // Sixteen samples per pixel give alpha in steps of 1/16; 8 hits make 0.5.
        p.SetPixel(x, y, engine::Color(1.f, 1.f, 1.f, static_cast<float>(hits) / (kSamples * kSamples)));
      }
  }, true);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  return t;
}
}  // namespace

std::shared_ptr<engine::Sprite> MakeStarSprite() {
  std::vector<Point> star;
  for (int i = 0; i < 10; ++i) {
    // Even steps are tips and odd ones are notches, 36 degrees apart. Sine on x and cosine on y
    // put step 0 straight up and step 5, a notch, straight down.
    const float r = i % 2 == 0 ? 0.48f : 0.2f;
    const float a = static_cast<float>(i) * 3.14159265f / 5.f;
    star.push_back({0.5f + r * std::sin(a), 0.53f + r * std::cos(a)});
  }
  return std::make_shared<engine::Sprite>(Shape(star), "Star");
}

std::shared_ptr<engine::Sprite> MakeArrowSprite(bool up) {
  const std::vector<Point> tri = up ? std::vector<Point>{{0.5f, 0.85f}, {0.1f, 0.2f}, {0.9f, 0.2f}}
                                    : std::vector<Point>{{0.5f, 0.15f}, {0.9f, 0.8f}, {0.1f, 0.8f}};
  return std::make_shared<engine::Sprite>(Shape(tri), up ? "ArrowUp" : "ArrowDown");
}

std::shared_ptr<engine::Sprite> MakeStageSprite() {
  constexpr int w = 64, h = 128;
  auto t = engine::Texture2D::Painted(w, h, [](engine::Texture2D& p) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / w - 0.5f;
        const float v = (static_cast<float>(y) + 0.5f) / h;
        // A floor pool of light low in the picture, fading upwards and to the sides.
        const float pool = std::exp(-(u * u) / 0.08f - (v - 0.18f) * (v - 0.18f) / 0.05f);
        // Adds up to 0.35 at the bottom and fades evenly to nothing at the top. Around the pool's
        // centre the sum passes 1 (0.8 + 0.287), hence the clamp.
        const float wash = 0.35f * (1.f - v);
        p.SetPixel(x, y, engine::Color(1.f, 1.f, 1.f, engine::math::Clamp01(pool * 0.8f + wash)));
      }
  }, true);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  return std::make_shared<engine::Sprite>(t, "Stage");
}

}  // namespace content::art
