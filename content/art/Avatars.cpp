/*
 * Paints round portraits pixel by pixel from four colours and wraps them as sprites. Portrait does
 * the drawing for both entry points: MakeAvatarSprites feeds it the fixed table of looks, and
 * MakePortrait feeds it the caller's colours. Each call paints new textures, so a caller that
 * needs a portrait again should hold on to it.
 */
#include "content/art/Avatars.h"

#include <cmath>

#include "content/art/Palette.h"

namespace content::art {

namespace {
constexpr int kSize = 128;

// Filled by position both in the table and in MakePortrait, so the order of the fields matters.
struct Look {
  engine::Color background;
  engine::Color shirt;
  engine::Color skin;
  engine::Color hair;
};

// The row number is the character index, so moving a row gives its portrait to another character.
constexpr Look kLooks[kCharacterCount] = {
    {engine::Rgb(0x2A62A8), engine::Rgb(0xF2B134), palette::Skin[0], engine::Rgb(0x3B2A1A)},
    {engine::Rgb(0xDB2B39), engine::Rgb(0xFFFFFF), palette::Skin[2], engine::Rgb(0x111111)},
    {engine::Rgb(0x3C8A57), engine::Rgb(0x29335C), palette::Skin[1], engine::Rgb(0x8A5A2B)},
    {engine::Rgb(0x8E7DBE), engine::Rgb(0xF0E6D2), palette::Skin[3], engine::Rgb(0x1A1A1A)},
    {engine::Rgb(0xF3A712), engine::Rgb(0x1F2A44), palette::Skin[4], engine::Rgb(0xD9B061)},
    {engine::Rgb(0x29335C), engine::Rgb(0xE4572E), palette::Skin[0], engine::Rgb(0x5A3A22)},
    {engine::Rgb(0x669BBC), engine::Rgb(0xDB2B39), palette::Skin[2], engine::Rgb(0x2B1B10)},
    {engine::Rgb(0x222222), engine::Rgb(0xA8C686), palette::Skin[1], engine::Rgb(0xB5651D)},
};

// Coverage of a disc at a pixel, softened over one pixel so the edges are smooth.
float Disc(float x, float y, float cx, float cy, float r) {
  // The distance to the centre makes coverage 0.5 on the rim, 1 from half a pixel inside it and 0
  // from half a pixel outside.
  const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  return engine::math::Clamp01(r - d + 0.5f);
}

std::shared_ptr<engine::Texture2D> Portrait(const Look& look) {
  auto t = engine::Texture2D::Painted(kSize, kSize, [look](engine::Texture2D& p) {
    const float c = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float frame = Disc(px, py, c, c, c - 1.f);
        if (frame <= 0.f) continue;
        engine::Color col = look.background;
        // Shoulders: a wide disc cut by the frame; head: a disc; hair: the top of the head.
        const float shoulders = Disc(px, py, c, c - 58.f, 42.f);
        // With c at 64, the shoulder disc is centred at height 6 and reaches up to 48, while the
        // head spans 54 to 102.
        col = glm::mix(col, look.shirt, shoulders);
        const float head = Disc(px, py, c, c + 14.f, 24.f);
        col = glm::mix(col, look.skin, head);
        // Hair fades in between heights 86 and 88; multiplying by head keeps it within the head's
        // outline.
        const float hair = head * engine::math::Clamp01((py - (c + 22.f)) / 2.f);
        col = glm::mix(col, look.hair, hair);
        // Set after the mixing, which blends alpha too, so that the frame alone decides the
        // opacity.
        col.a = frame;
        p.SetPixel(x, y, col);
      }
  }, true);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  return t;
}
}  // namespace

std::shared_ptr<engine::Sprite> MakePortrait(const engine::Color& background, const engine::Color& shirt,
                                             const engine::Color& skin, const engine::Color& hair, const std::string& name) {
  return std::make_shared<engine::Sprite>(Portrait({background, shirt, skin, hair}), name);
}

std::shared_ptr<LevelRenderers> MakeAvatarSprites() {
  auto list = std::make_shared<LevelRenderers>();
  for (int i = 0; i < kCharacterCount; ++i)
    list->levelRenderers.push_back(std::make_shared<engine::Sprite>(Portrait(kLooks[i]), "Avatar_" + std::to_string(i)));
  return list;
}

}  // namespace content::art
