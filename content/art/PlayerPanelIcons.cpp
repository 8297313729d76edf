#include "content/art/PlayerPanelIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/assets/Resources.h"

namespace content::art {

namespace {

using engine::Color;
using engine::Rgb;
using engine::Vector2;

// The colour at a point of the icon (0..1 square, y up); alpha 0 where nothing is drawn.
using Shade = std::function<Color(Vector2)>;

// 4 x 4 samples per texel, so that edges are smooth.
std::shared_ptr<engine::Texture2D> Rasterise(int size, const Shade& shade) {
  auto t = engine::Texture2D::Painted(size, size, [size, shade](engine::Texture2D& p) {
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        Color sum(0.f);
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const Vector2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                            (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
            const Color c = shade(p);
            sum += Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
          }
        sum /= static_cast<float>(kSamples * kSamples);
        if (sum.a > 0.f) p.SetPixel(x, y, Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a));
      }
  }, true);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  return t;
}

const Color kNone(0.f);

// Paints shades one over another, first at the bottom.
Shade Layers(std::vector<Shade> layers) {
  return [layers = std::move(layers)](Vector2 p) {
    Color out = kNone;
    for (const Shade& s : layers) {
      const Color c = s(p);
      if (c.a >= 1.f) {
        out = c;
      } else if (c.a > 0.f) {
        const float a = c.a + out.a * (1.f - c.a);
        out = Color((c.r * c.a + out.r * out.a * (1.f - c.a)) / a, (c.g * c.a + out.g * out.a * (1.f - c.a)) / a,
                    (c.b * c.a + out.b * out.a * (1.f - c.a)) / a, a);
      }
    }
    return out;
  };
}

// A gold coin seen face on, centred at c with radius r: a dark rim, a bright face, a raised
// inner ring and a soft shine at the top left.
Shade Coin(Vector2 c, float r) {
  return [c, r](Vector2 p) {
    const float d = glm::length(p - c);
    if (d > r) return kNone;
    if (d > r * 0.86f) return Rgb(0xB9771A);
    if (d > r * 0.62f && d < r * 0.70f) return Rgb(0xD9921F);
    const Vector2 shine = c + Vector2(-0.32f, 0.34f) * r;
    const float glow = std::max(0.f, 1.f - glm::length(p - shine) / (r * 0.45f));
    return glm::mix(Rgb(0xF6B93B), Rgb(0xFFF0B8), glow * 0.8f);
  };
}

// Signed area test: which side of the edge a to b the point lies on.
float Side(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

bool InConvex(const std::vector<Vector2>& poly, Vector2 p) {
  for (size_t i = 0; i < poly.size(); ++i)
    if (Side(poly[i], poly[(i + 1) % poly.size()], p) < 0.f) return false;
  return true;
}

// A cut gem seen from the side: a flat table on top, a crown of three facets and a pavilion
// of three facets down to the point, each facet its own shade of blue.
Shade Gem(Vector2 c, float w) {
  const float h = w * 0.9f;
  const Vector2 tl = c + Vector2(-0.28f * w, 0.30f * h), tr = c + Vector2(0.28f * w, 0.30f * h);
  const Vector2 ml = c + Vector2(-0.5f * w, 0.05f * h), mr = c + Vector2(0.5f * w, 0.05f * h);
  const Vector2 tml = c + Vector2(-0.12f * w, 0.05f * h), tmr = c + Vector2(0.12f * w, 0.05f * h);
  const Vector2 bottom = c + Vector2(0.f, -0.55f * h);
  // Counter-clockwise facets.
  const std::vector<std::pair<std::vector<Vector2>, Color>> facets = {
      {{ml, tml, tl}, Rgb(0x7FE3FF)},
      {{tml, tmr, tr, tl}, Rgb(0xB8F1FF)},
      {{tmr, mr, tr}, Rgb(0x4CC3EE)},
      {{ml, bottom, tml}, Rgb(0x2A9BD6)},
      {{tml, bottom, tmr}, Rgb(0x43B6E8)},
      {{tmr, bottom, mr}, Rgb(0x1C7DB8)},
  };
  return [facets](Vector2 p) {
    for (const auto& [poly, colour] : facets)
      if (InConvex(poly, p)) return colour;
    return kNone;
  };
}

// A red "no" sign over a small screen that says it shows no adverts.
Shade NoAds() {
  const Vector2 c(0.5f, 0.5f);
  return Layers({
      [](Vector2 p) {
        const bool screen = std::abs(p.x - 0.5f) < 0.26f && std::abs(p.y - 0.54f) < 0.18f;
        const bool frame = screen && !(std::abs(p.x - 0.5f) < 0.22f && std::abs(p.y - 0.54f) < 0.14f);
        const bool stand = std::abs(p.x - 0.5f) < 0.05f && p.y > 0.28f && p.y < 0.36f;
        const bool foot = std::abs(p.x - 0.5f) < 0.14f && p.y > 0.25f && p.y < 0.29f;
        if (frame || stand || foot) return Rgb(0xE8EDF4);
        if (screen) return Rgb(0x2D6FB8);
        return kNone;
      },
      [c](Vector2 p) {
        const float d = glm::length(p - c);
        const bool ring = d < 0.46f && d > 0.38f;
        // The bar runs from the top left to the bottom right.
        const float across = std::abs((p.x - c.x) + (p.y - c.y)) / std::sqrt(2.f);
        const bool bar = d < 0.40f && across < 0.045f;
        return ring || bar ? Rgb(0xDB2B39) : kNone;
      },
  });
}

// Three bars rising left to right; the first lit ones solid, the others faint. White, so the
// button's colour tints them.
Shade QualityBars(int lit) {
  return [lit](Vector2 p) {
    for (int i = 0; i < 3; ++i) {
      const float left = 0.14f + 0.26f * static_cast<float>(i), top = 0.42f + 0.22f * static_cast<float>(i);
      if (p.x >= left && p.x <= left + 0.2f && p.y >= 0.14f && p.y <= top)
        return Color(1.f, 1.f, 1.f, i < lit ? 1.f : 0.3f);
    }
    return kNone;
  };
}

constexpr int kIconSize = 128;

}  // namespace

std::shared_ptr<engine::Sprite> MakePanelIcon(const std::string& path, int size) {
  Shade shade;
  if (path == kCoinIcon) {
    shade = Coin({0.5f, 0.5f}, 0.44f);
  } else if (path == kCoinsIcon) {
    shade = Layers({Coin({0.36f, 0.40f}, 0.30f), Coin({0.64f, 0.44f}, 0.30f), Coin({0.5f, 0.62f}, 0.32f)});
  } else if (path == kCoinPileIcon) {
    shade = Layers({Coin({0.24f, 0.30f}, 0.22f), Coin({0.50f, 0.26f}, 0.22f), Coin({0.76f, 0.30f}, 0.22f),
                    Coin({0.36f, 0.52f}, 0.22f), Coin({0.64f, 0.52f}, 0.22f), Coin({0.5f, 0.74f}, 0.22f)});
  } else if (path == kGemIcon) {
    shade = Gem({0.5f, 0.52f}, 0.86f);
  } else if (path == kGemsIcon) {
    shade = Layers({Gem({0.30f, 0.38f}, 0.50f), Gem({0.70f, 0.38f}, 0.50f), Gem({0.5f, 0.62f}, 0.60f)});
  } else if (path == kNoAdsIcon) {
    shade = NoAds();
  } else if (path.rfind(kQualityIconPrefix, 0) == 0 && path.size() == std::string(kQualityIconPrefix).size() + 1 &&
             path.back() >= '1' && path.back() < '1' + kQualityIcons) {
    shade = QualityBars(path.back() - '0');
  } else {
    return nullptr;
  }
  const std::string name = path.substr(path.find('/') + 1);
  return std::make_shared<engine::Sprite>(Rasterise(size, shade), name);
}

void RegisterPanelIcons() {
  std::vector<std::string> paths = {kCoinIcon, kCoinsIcon, kCoinPileIcon, kGemIcon, kGemsIcon, kNoAdsIcon};
  for (int i = 1; i <= kQualityIcons; ++i) paths.push_back(kQualityIconPrefix + std::to_string(i));
  for (const std::string& path : paths)
    engine::Resources::Register<engine::Sprite>(path, [path] { return MakePanelIcon(path, kIconSize); });
}

}  // namespace content::art
