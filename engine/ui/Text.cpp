/*
 * Prepares a label for two ways of drawing. LayoutLines breaks or cuts the string into lines for
 * the screen; CollectDraws turns it into one textured quad when the label is on a world canvas.
 * Both clean the string with Sanitize first, so later steps can rely on valid UTF-8. The quad path
 * keeps its texture, material and mesh between calls and compares string keys to see what must be
 * rebuilt.
 */
#include "engine/ui/Text.h"

#include <sstream>

#include "engine/core/Run.h"
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not valid.
size_t SequenceLength(const std::string& s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The top bits of the first byte give the length: 0xE2 >> 4 is 0xE, so three bytes. A
  // continuation byte in first place matches no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Must come before the loop, which reads as far as s[i + n - 1].
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
  return n;
}

// Drops whole code points from the end of s.
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Continuation bytes have the top bits 10, so popping goes on until the first byte of the
    // character is gone too; a three-byte character takes three pops.
    if ((c >> 6) != 0x2) break;
  }
}
}  // namespace

std::string Text::Sanitize(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceLength(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Skips one byte, not a whole sequence, so a valid character right after a bad byte is kept.
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    const bool control = n == 1 && (c < 0x20 || c == 0x7F) && c != '\n';
    // C1 controls (U+0080..U+009F) are two bytes starting 0xC2 0x80..0x9F.
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if (!control && !c1) out.append(s, i, n);
    i += n;
  }
  return out;
}

std::vector<std::string> Text::LayoutLines(float pixelSize, float widthPixels) const {
  const GuiContext& gui = Run::Get<GuiContext>();
  std::vector<std::string> lines;
  std::stringstream in(Sanitize(text_));
  std::string raw;
  while (std::getline(in, raw)) {
    if (wrap) {
      std::string line, word;
      std::stringstream words(raw);
      while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The empty test gives a word wider than the rectangle a line to itself, uncut, instead of
        // putting a blank line before it.
        if (!line.empty() && gui.TextWidth(candidate, pixelSize) > widthPixels) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
      }
      // Also reached with no words at all, so a blank line in the text keeps its place.
      lines.push_back(line);
      continue;
    }
    if (gui.TextWidth(raw, pixelSize) > widthPixels + 0.5f) {
      std::string cut = raw;
      while (!cut.empty() && gui.TextWidth(cut + kEllipsis, pixelSize) > widthPixels) PopCodePoint(cut);
      raw = cut.empty() ? std::string() : cut + kEllipsis;
    }
    lines.push_back(raw);
  }
  // Empty text yields nothing from getline; callers still get one line to measure.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

float Text::preferredWidth() const { return Run::Get<GuiContext>().TextWidth(Sanitize(text_), fontSize); }

}  // namespace engine

namespace engine {

const Canvas* Text::WorldCanvas() const {
  // The first root canvas on the way up decides: if it is a screen canvas or is disabled, the
  // result is nullptr.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->GetComponent<Canvas>(); c && c->isRootCanvas())
      return c->renderMode == Canvas::RenderMode::WorldSpace && c->enabled() ? c : nullptr;
  return nullptr;
}

void Text::CollectDraws(std::vector<DrawRequest>& out) {
  const Canvas* canvas = WorldCanvas();
  if (!canvas) return;
  const std::string shown = Sanitize(text_);
  GuiContext& gui = Run::Get<GuiContext>();
  // The texture depends on the string alone. Testing the material rather than the texture means a
  // rasterization that gave nothing is not tried again until the text changes.
  if (shown != worldTextKey_ || !worldMaterial_) {
    worldTextKey_ = shown;
    worldTexture_ = gui.RasterizeLine(shown);
    worldMaterial_ = std::make_shared<Material>(ShaderKind::Unlit, color, "BoardText");
    worldMaterial_->transparent = true;
    worldMaterial_->depthOffset = 1.f;
    worldMaterial_->set_mainTexture(worldTexture_);
    worldQuadKey_.clear();
  }
  if (!worldTexture_) return;
  worldMaterial_->color = EffectiveColor();
  // The line at its font size, placed in its rectangle by the alignment, in canvas units.
  const Rect r = RectTransform::Of(gameObject())->CanvasRect();
  // Scales the baked picture to the font size: at fontSize 36 and a baked size of 72, k is 0.5.
  const float k = fontSize / gui.bakedSize();
  const float w = static_cast<float>(worldTexture_->width()) * k, h = static_cast<float>(worldTexture_->height()) * k;
  // TextAnchor is laid out in rows of three: MiddleRight is 5, so column 2 and row 1. Reordering
  // the enum would break this.
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
  const float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
  const std::string quadKey = fmt::format("{} {} {} {}", x, y, w, h);
  if (quadKey != worldQuadKey_ || !worldQuad_) {
    worldQuadKey_ = quadKey;
    worldQuad_ = std::make_shared<Mesh>();
    worldQuad_->name = "BoardText";
    const Vector3 n(0, 0, -1);
    worldQuad_->vertices = {{{x, y, 0}, n, {0, 0}, colors::White},
                            {{x + w, y, 0}, n, {1, 0}, colors::White},
                            {{x + w, y + h, 0}, n, {1, 1}, colors::White},
                            {{x, y + h, 0}, n, {0, 1}, colors::White}};
    worldQuad_->submeshes = {{0, 1, 2, 0, 2, 3}};
  }
  // The vertices are in canvas units, so the canvas's matrix, not the label's own, takes them into
  // the world.
  Transform* canvasTransform = const_cast<Canvas*>(canvas)->transform();
  out.push_back({worldQuad_, worldMaterial_, canvasTransform->localToWorldMatrix(), gameObject()->layer()});
}

}  // namespace engine
