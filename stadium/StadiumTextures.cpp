/*
 * Paints the stands' pictures from JSON recipes, using rectangles and a small built-in pixel font.
 * Make checks the recipe, settles the size and returns a texture whose painter picks one of the
 * pattern routines when it is run. Those routines read their own colours and counts, and do their
 * drawing through FillRect, direct pixel writes and DrawText. Row 0 is the bottom of a texture, so
 * y grows upwards throughout.
 */
#include "stadium/StadiumTextures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "stadium/StadiumJson.h"

namespace {

constexpr const char* kAsset = "Stadium texture";
constexpr int kGlyphW = 5, kGlyphH = 7;
// Limits each side of a requested size: 4000 by 10 becomes 2048 by 10.
constexpr int kMaxSide = 2048;

// Rows of 5 bits, top row first; the highest bit is the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphH>;
// Lower-case letters use the upper-case shapes. A character without a shape comes back blank, and
// DrawText still advances past it, so it acts as a space. The cast to unsigned char is needed
// because toupper is undefined for negative values.
Glyph GlyphFor(char ch) {
  switch (std::toupper(static_cast<unsigned char>(ch))) {
    case 'A': return {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
    case 'B': return {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};
    case 'C': return {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E};
    case 'D': return {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E};
    case 'E': return {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
    case 'F': return {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10};
    case 'G': return {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F};
    case 'H': return {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
    case 'I': return {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E};
    case 'J': return {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C};
    case 'K': return {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11};
    case 'L': return {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F};
    case 'M': return {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11};
    case 'N': return {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11};
    case 'O': return {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    case 'P': return {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10};
    case 'Q': return {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D};
    case 'R': return {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11};
    case 'S': return {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E};
    case 'T': return {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04};
    case 'U': return {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    case 'V': return {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04};
    case 'W': return {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A};
    case 'X': return {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11};
    case 'Y': return {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04};
    case 'Z': return {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F};
    case '0': return {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E};
    case '1': return {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E};
    case '2': return {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F};
    case '3': return {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E};
    case '4': return {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02};
    case '5': return {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E};
    case '6': return {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E};
    case '7': return {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08};
    case '8': return {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E};
    case '9': return {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C};
    case '!': return {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04};
    case '-': return {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};
    case '.': return {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C};
    default: return {0, 0, 0, 0, 0, 0, 0};
  }
}

// The right and upper edges are exclusive. The rectangle is clipped to the texture, and an empty
// or inverted one paints nothing; callers rely on this for text that runs over the edge and for
// margins that use up a narrow seat.
void FillRect(engine::Texture2D& t, int x0, int y0, int x1, int y1, const engine::Color& c) {
  for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x) t.SetPixel(x, y, c);
}

// Tests for the key first because ReadColor warns about a missing one; here an omitted colour is
// normal and only a malformed one is reported.
engine::Color Read(const engine::Json& r, const char* key, const engine::Color& fallback) {
  return r.contains(key) ? stadium_json::ReadColor(r, key, fallback, kAsset) : fallback;
}

// A missing or non-integer value gives the fallback silently, while an integer is clamped to
// lo..hi. The lower limit of 1 used for rows and seats keeps the divisions in DrawSeats away from
// zero.
int ReadInt(const engine::Json& r, const char* key, int fallback, int lo, int hi) {
  const auto it = r.find(key);
  if (it == r.end() || !it->is_number_integer()) return fallback;
  return std::clamp(it->get<int>(), lo, hi);
}

// Rows of seats with gaps between them, in the level's hue; texture row 0 is the bottom.
void DrawSeats(engine::Texture2D& t, const engine::Json& r) {
  const engine::Color base = Read(r, "base", engine::Rgb(0x6B7280));
  const engine::Color seat = Read(r, "seat", engine::Rgb(0x2E5FA8));
  const engine::Color gap = Read(r, "gap", engine::Rgb(0x1F2937));
  const int rows = ReadInt(r, "rows", 4, 1, 64);
  const int perRow = ReadInt(r, "seatsPerRow", 16, 1, 256);
  t.Fill(base);
  const float bandH = static_cast<float>(t.height()) / static_cast<float>(rows);
  const float seatW = static_cast<float>(t.width()) / static_cast<float>(perRow);
  for (int row = 0; row < rows; ++row) {
    // Both edges are rounded from the exact fraction, so neighbouring bands meet without holes and
    // the last ends at the top. With height 64 and 5 rows the band height is 12.8, giving edges 0,
    // 13, 26, 38, 51 and 64.
    const int y0 = static_cast<int>(std::round(bandH * static_cast<float>(row)));
    const int y1 = static_cast<int>(std::round(bandH * static_cast<float>(row + 1)));
    // A dark gap at the foot of each band, the seat backs above it.
    const int gapH = std::max(1, (y1 - y0) / 5);
    FillRect(t, 0, y0, t.width(), y0 + gapH, gap);
    for (int s = 0; s < perRow; ++s) {
      const int x0 = static_cast<int>(std::round(seatW * static_cast<float>(s)));
      const int x1 = static_cast<int>(std::round(seatW * static_cast<float>(s + 1)));
      const int margin = std::max(1, (x1 - x0) / 6);
      // At 256 by 64 with 4 rows of 16 seats, each slot is 16 by 16, the gap is 3 high and the
      // margin 2. The first seat then covers x 2 to 13 and y 4 to 14, and its light edge is y 13
      // and 14. A slot two pixels wide or less has no room for a seat.
      FillRect(t, x0 + margin, y0 + gapH + 1, x1 - margin, y1 - 1, seat);
      // A lighter top edge on each seat back.
      FillRect(t, x0 + margin, y1 - 3, x1 - margin, y1 - 1, glm::mix(seat, engine::colors::White, 0.3f));
    }
  }
}

void DrawCentredText(engine::Texture2D& t, const std::string& text, const engine::Color& c, float heightShare) {
  if (text.empty()) return;
  // Starts from the largest whole scale that fits the height share, then shrinks until the text
  // takes at most nine tenths of the width. At 256 by 64 and a share of 0.42 the start is 26 / 7 =
  // 3; sixteen characters would be 285 wide against a limit of 230, so scale 2 is used, at 190.
  // Scale 1 is the floor, so very long text is cut at the sides.
  int scale = std::max(1, static_cast<int>(static_cast<float>(t.height()) * heightShare) / kGlyphH);
  while (scale > 1 && StadiumTextures::TextWidth(text, scale) > t.width() * 9 / 10) --scale;
  const int w = StadiumTextures::TextWidth(text, scale);
  // DrawText wants the upper edge, hence the added glyph height: for height 64 and scale 2 this is
  // (64 + 14) / 2 = 39, and the text fills y 25 to 38.
  const int top = (t.height() + kGlyphH * scale) / 2;
  StadiumTextures::DrawText(t, text, (t.width() - w) / 2, top, scale, c);
}

// Chevrons across the banner with the word over a plain band in the middle.
void DrawBanner(engine::Texture2D& t, const engine::Json& r) {
  const engine::Color base = Read(r, "base", engine::Rgb(0x1B2A4A));
  const engine::Color accent = Read(r, "accent", engine::Rgb(0xF2B134));
  const engine::Color ink = Read(r, "textColor", engine::colors::White);
  // The minimum of 8 keeps period / 2 at 4 or more, so the stripe division below cannot be by zero
  // on a very low banner.
  const int period = std::max(8, t.height() / 2);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      // Distance from the middle row shifts the stripes left equally above and below it, which
      // bends them into chevrons. At height 64 stripes are 16 wide: the first colour change is at
      // x 16 in the middle row and at x 6 ten rows away.
      const int v = std::abs(y - t.height() / 2);
      const bool stripe = ((x + v) / (period / 2)) % 2 == 0;
      t.SetPixel(x, y, stripe ? accent : base);
    }
  const std::string text = r.contains("text") && r["text"].is_string() ? r["text"].get<std::string>() : "";
  if (!text.empty()) {
    const int band = t.height() * 3 / 5;
    // The band is painted after the stripes and before the text, so the word sits on plain base
    // colour. At 256 by 64 it spans x 32 to 223 and y 13 to 50.
    FillRect(t, t.width() / 8, (t.height() - band) / 2, t.width() * 7 / 8, (t.height() + band) / 2, base);
    DrawCentredText(t, text, ink, 0.42f);
  }
}

// A gradient from bottom to top with a block logo (a square and the name) in the middle.
void DrawBillboard(engine::Texture2D& t, const engine::Json& r) {
  const engine::Color top = Read(r, "top", engine::Rgb(0x2E5FA8));
  const engine::Color bottom = Read(r, "bottom", engine::Rgb(0x1B2A4A));
  const engine::Color logo = Read(r, "logo", engine::colors::White);
  for (int y = 0; y < t.height(); ++y) {
    // The check avoids dividing by zero when the texture is one row high.
    const float k = t.height() > 1 ? static_cast<float>(y) / static_cast<float>(t.height() - 1) : 0.f;
    FillRect(t, 0, y, t.width(), y + 1, glm::mix(bottom, top, k));
  }
  const std::string text = r.contains("text") && r["text"].is_string() ? r["text"].get<std::string>() : "";
  const int block = t.height() / 2;
  const int scale = std::max(1, block / kGlyphH);
  const int textW = StadiumTextures::TextWidth(text, scale);
  const int gapW = text.empty() ? 0 : block / 3;
  // Square, gap and text are centred as one unit. At 256 by 64 with a three-letter text, the
  // square is 32, the gap 10 and the text 68 wide at scale 4, so x0 is 73 and 73 pixels also
  // remain on the right. With no text, gap and width are 0 and the square alone is centred.
  const int x0 = (t.width() - block - gapW - textW) / 2;
  const int y0 = (t.height() - block) / 2;
  FillRect(t, x0, y0, x0 + block, y0 + block, logo);
  FillRect(t, x0 + block / 4, y0 + block / 4, x0 + block * 3 / 4, y0 + block * 3 / 4, glm::mix(bottom, top, 0.5f));
  // The text is centred against the square's height: with block 32 and scale 4 its upper edge lies
  // (32 - 28) / 2 = 2 pixels below the square's.
  if (!text.empty()) StadiumTextures::DrawText(t, text, x0 + block + gapW, y0 + block - (block - kGlyphH * scale) / 2, scale, logo);
}

}  // namespace

// Each char takes five columns plus one blank, and the blank after the last is left out: two
// characters at scale 2 give 2 * 6 * 2 - 2 = 22. Centring depends on this matching the pen steps
// in DrawText.
int StadiumTextures::TextWidth(const std::string& text, int scale) {
  if (text.empty()) return 0;
  return static_cast<int>(text.size()) * (kGlyphW + 1) * scale - scale;
}

// The top argument is the exclusive upper edge, and glyph rows are drawn downwards from it. The
// result is the distance the pen moved, including the blank after the last character, so it is one
// scale more than TextWidth for non-empty text.
int StadiumTextures::DrawText(engine::Texture2D& t, const std::string& text, int x, int top, int scale, const engine::Color& c) {
  int pen = x;
  for (char ch : text) {
    const Glyph g = GlyphFor(ch);
    for (int row = 0; row < kGlyphH; ++row)
      for (int col = 0; col < kGlyphW; ++col)
        if (g[static_cast<size_t>(row)] & (0x10 >> col))
          FillRect(t, pen + col * scale, top - (row + 1) * scale, pen + (col + 1) * scale, top - row * scale, c);
    pen += (kGlyphW + 1) * scale;
  }
  return pen - x;
}

std::shared_ptr<engine::Texture2D> StadiumTextures::Make(const engine::Json& recipe) {
  if (!recipe.is_object() || !recipe.contains("pattern") || !recipe["pattern"].is_string()) {
    engine::Log::Warning("Stadium texture: a picture needs a \"pattern\"; none is drawn.");
    return nullptr;
  }
  // The default size stands unless the recipe gives exactly two integers.
  int w = 256, h = 64;
  if (const auto size = recipe.find("size"); size != recipe.end() && size->is_array() && size->size() == 2 &&
                                             (*size)[0].is_number_integer() && (*size)[1].is_number_integer()) {
    w = std::clamp((*size)[0].get<int>(), 1, kMaxSide);
    h = std::clamp((*size)[1].get<int>(), 1, kMaxSide);
  }
  const std::string pattern = recipe["pattern"].get<std::string>();
  // Unknown patterns are refused here so the caller gets null at once, and so the painter's last
  // branch can only mean "solid".
  if (pattern != "seats" && pattern != "banner" && pattern != "billboard" && pattern != "solid") {
    engine::Log::Warning(fmt::format("Stadium texture: the pattern \"{}\" is unknown; none is drawn.", pattern));
    return nullptr;
  }
  // Drawn at its first show: headless never shows it, and the first point's dressing does not wait for it.
  auto t = engine::Texture2D::Painted(w, h, [recipe, pattern](engine::Texture2D& p) {
    // The painter holds its own copies of the recipe and pattern, because it may run after the
    // caller's JSON is gone. Warnings about malformed colours therefore appear when it paints, not
    // when Make returns.
    if (pattern == "seats") DrawSeats(p, recipe);
    else if (pattern == "banner") DrawBanner(p, recipe);
    else if (pattern == "billboard") DrawBillboard(p, recipe);
    else p.Fill(Read(recipe, "color", engine::colors::White));
  }, true);
  t->name = recipe.contains("name") && recipe["name"].is_string() ? recipe["name"].get<std::string>() : pattern;
  return t;
}
