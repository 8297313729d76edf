#pragma once
#include <cstdint>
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

  Color GetPixel(int x, int y) const;
  // Out-of-range pixels are ignored.
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  // Uploads the changed pixels at the next draw.
  void Apply() { MarkDirty(); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
  bool mipmaps = true;

 private:
  std::vector<std::uint8_t> pixels_;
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
