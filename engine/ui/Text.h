#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/CustomRenderable.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A UI label. The string is shown exactly as plain text (no markup is interpreted); control
// characters are left out, and a line too long for the rectangle is cut with an ellipsis
// unless wrapping is on.
class Text final : public Graphic, public CustomRenderable {
 public:
  Text() = default;
  explicit Text(std::string t) : text_(std::move(t)) {}
  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  // Reference pixels.
  float fontSize = 36.f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Breaks lines at spaces to fit the width instead of cutting them.
  bool wrap = false;

  // The lines as drawn at a pixel size into a width in pixels.
  std::vector<std::string> LayoutLines(float pixelSize, float widthPixels) const;
  // Width in reference pixels of the text on one line.
  float preferredWidth() const;
  // The text with control characters removed and invalid UTF-8 replaced.
  static std::string Sanitize(const std::string& s);
  // On a board in the world the text is drawn in the 3D picture, hidden by what stands in front.
  void CollectDraws(std::vector<DrawRequest>& out) override;
  // The canvas a text is on when that canvas is a board in the world, else nullptr.
  const class Canvas* WorldCanvas() const;

 private:
  std::string text_;
  // The board text's picture, quad and material, rebuilt when what they show changes.
  std::shared_ptr<class Texture2D> worldTexture_;
  std::shared_ptr<class Mesh> worldQuad_;
  std::shared_ptr<class Material> worldMaterial_;
  std::string worldTextKey_;
  std::string worldQuadKey_;
};

}  // namespace engine
