#include "content/art/LevelPreviews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "engine/assets/Resources.h"
#include "stadium/LevelMatTexture.h"

namespace content::art {

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The court's far and near edges in the picture (rows from the bottom) and its half-widths there.
constexpr float kNearY = 12.f, kFarY = 150.f;
constexpr float kNearHalf = 150.f, kFarHalf = 62.f;
constexpr float kHorizon = 168.f;

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) { return glm::mix(a, b, t); }

// Court space (u across -1..1, v from the near baseline 0 to the far one 1) of a pixel, or false
// outside the court's trapezoid. The depth is foreshortened so the far half looks smaller.
bool CourtUV(float x, float y, float& u, float& v) {
  if (y < kNearY || y > kFarY) return false;
  const float t = (y - kNearY) / (kFarY - kNearY);
  const float half = kNearHalf + (kFarHalf - kNearHalf) * t;
  u = (x - kWidth * 0.5f) / half;
  v = 1.f - std::pow(1.f - t, 1.35f);
  return std::fabs(u) <= 1.f;
}

std::shared_ptr<engine::Texture2D> Preview(const engine::Color& outer, const engine::Color& kitchen) {
  auto t = engine::Texture2D::Painted(kWidth, kHeight, [outer, kitchen](engine::Texture2D& p) {
    const engine::Color apron = Mix(outer, engine::Rgb(0x0E1422), 0.55f);
    const engine::Color standLow = Mix(outer, engine::Rgb(0x20242C), 0.7f);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        engine::Color c;
        if (py > kHorizon + 34.f) {
          c = Mix(palette::SkyHorizon, palette::SkyTop, (py - kHorizon - 34.f) / (kHeight - kHorizon - 34.f));
        } else if (py > kHorizon) {
          // Stands: rows of seats in the court colour.
          const bool seatRow = static_cast<int>(py - kHorizon) % 6 < 4 && static_cast<int>(px) % 7 < 5;
          c = seatRow ? Mix(outer, engine::Rgb(0xFFFFFF), 0.15f) : standLow;
        } else {
          c = apron;
          float u = 0, v = 0;
          if (CourtUV(px, py, u, v)) {
            // The kitchens lie either side of the net (v = 0.5), each 0.16 of the court's length.
            c = std::fabs(v - 0.5f) < 0.16f ? kitchen : outer;
            const float lineU = 0.012f * (1.f + (1.f - v));
            const float lineV = 0.006f * (1.f + (1.f - v));
            const bool sideline = std::fabs(std::fabs(u) - 1.f) < lineU * 1.6f;
            const bool centre = std::fabs(u) < lineU && std::fabs(v - 0.5f) > 0.16f;
            const bool across = std::fabs(v) < lineV * 1.6f || std::fabs(v - 1.f) < lineV * 2.f ||
                                std::fabs(std::fabs(v - 0.5f) - 0.16f) < lineV;
            if (sideline || centre || across) c = palette::CourtLine;
            // The net: a dark band with a white tape.
            if (std::fabs(v - 0.5f) < 0.012f) c = palette::NetTape;
          }
          // The net's posts and mesh stand above the court at the middle.
          const float netY = kNearY + (kFarY - kNearY) * (1.f - std::pow(0.5f, 1.f / 1.35f));
          const float netHalf = kNearHalf + (kFarHalf - kNearHalf) * ((netY - kNearY) / (kFarY - kNearY));
          if (py > netY && py < netY + 9.f && std::fabs(px - kWidth * 0.5f) < netHalf + 6.f)
            c = py > netY + 7.f ? palette::NetTape : Mix(c, palette::NetMesh, 0.7f);
        }
        c.a = 1.f;
        p.SetPixel(x, y, c);
      }
  }, true);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  return t;
}
}  // namespace

std::shared_ptr<LevelRenderers> MakeLevelPreviews(int levels) {
  auto list = std::make_shared<LevelRenderers>();
  for (int i = 0; i < levels; ++i) {
    auto level = engine::Resources::Load<LevelCourtColours>("Level_Mat_Textures/Level_" + std::to_string(i + 1));
    const engine::Color outer = level ? level->outerCourtColor : palette::CourtOuter;
    const engine::Color kitchen = level ? level->kitchenCourtColor : palette::CourtKitchen;
    list->levelRenderers.push_back(std::make_shared<engine::Sprite>(Preview(outer, kitchen), "Level_" + std::to_string(i)));
  }
  return list;
}

}  // namespace content::art
