#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Anything a material or an image can show: a picture made in code or read from a file, or the
// output of a camera.
class Texture : public GpuResource {
 public:
  Texture(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

 protected:
  int width_;
  int height_;
};

// A picture in memory, RGBA with 8 bits per channel, row 0 at the bottom.
class Texture2D final : public Texture {
 public:
  // A picture of the given size, all transparent black; sizes below 1 become 1.
  Texture2D(int width, int height);
  // Reads a PNG (or any format stb_image knows); nullptr with a logged reason on failure.
  static std::shared_ptr<Texture2D> LoadImage(const std::string& path);
  // One pixel of one colour (the default white texture).
  static std::shared_ptr<Texture2D> Solid(const Color& c);
  // A picture painted as a whole by `paint` when first read (drawn, or its pixels asked for),
  // then applied as Apply(makeNoLongerReadable) does: a run without a graphics card never paints
  // a picture it never reads, and a window paints each one when it first shows it.
  static std::shared_ptr<Texture2D> Painted(int width, int height, std::function<void(Texture2D&)> paint,
                                            bool makeNoLongerReadable);

  // Clear for a picture that is no longer readable.
  Color GetPixel(int x, int y) const;
  // Out-of-range pixels are ignored, and so is every pixel of a picture no longer readable.
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  // Uploads the changed pixels at the next draw. A finished picture that is never read or
  // changed again is made no longer readable: its pixels here are dropped once they are on the
  // graphics card (a software renderer keeps its card copy in the same memory as this one).
  // Without a graphics card it keeps them.
  void Apply(bool makeNoLongerReadable = false);
  bool isReadable() const { return paint_ ? !finishNoLongerReadable_ : readable_; }
  // False for a picture still to be painted.
  bool painted() const { return !paint_; }
  // The renderer has the pixels on the card.
  void Uploaded() const;
  // Empty once a picture no longer readable is on the card.
  const std::vector<std::uint8_t>& pixels() const {
    if (paint_) Paint();
    return pixels_;
  }
  bool mipmaps = true;

 private:
  // Dropped, not changed, by the renderer (through a const reference) after the upload.
  mutable std::vector<std::uint8_t> pixels_;
  bool readable_ = true;
  // Painting belongs to the first read, which may come through a const reference.
  void Paint() const;
  mutable std::function<void(Texture2D&)> paint_;
  bool finishNoLongerReadable_ = false;
};

// A picture a camera draws into. Headless it is only a size; with a renderer it has card storage.
class RenderTexture final : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 16);
  int depth() const { return depth_; }
  // Frees the card storage; the texture can be drawn into again later.
  void Release() { MarkDirty(); released_ = true; }
  bool released() const { return released_; }
  void ClearReleased() { released_ = false; }

 private:
  int depth_;
  bool released_ = false;
};

// A rectangle of a texture shown by a UI image.
class Sprite {
 public:
  Sprite(std::shared_ptr<Texture> texture, std::string name) : texture(std::move(texture)), name(std::move(name)) {}
  std::shared_ptr<Texture> texture;
  std::string name;
  // Part of the texture in 0..1 texture coordinates (x, y, width, height).
  Vector4 uvRect{0, 0, 1, 1};
};

}  // namespace engine
