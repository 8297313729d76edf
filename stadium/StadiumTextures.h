#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"

// The stands' pictures, drawn from a short description in a level's asset:
//   {"pattern": "seats", "size": [256, 64], "base": "#..", "seat": "#..", "gap": "#..", "rows": 4, "seatsPerRow": 16}
//   {"pattern": "banner", "size": [512, 128], "base": "#..", "accent": "#..", "text": "PICKLE", "textColor": "#.."}
//   {"pattern": "billboard", "size": [256, 64], "top": "#..", "bottom": "#..", "logo": "#..", "text": "..."}
//   {"pattern": "solid", "color": "#.."}
class StadiumTextures {
 public:
  // The picture, or none (with a warning) for a description it cannot draw.
  static std::shared_ptr<engine::Texture2D> Make(const engine::Json& recipe);
  // Writes text in the 5 x 7 block font with its top-left corner at (x, top), each font pixel
  // drawn as scale x scale texels; returns the width it took.
  static int DrawText(engine::Texture2D& t, const std::string& text, int x, int top, int scale, const engine::Color& c);
  static int TextWidth(const std::string& text, int scale);
};
