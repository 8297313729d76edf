/*
 * Makes pictures as RGBA bytes in main memory, either at once or through a painter put off until
 * the first read. GetPixel, SetPixel and Apply run a waiting painter before anything else, so
 * callers need not know whether one is pending. Apply marks the picture for upload and can end its
 * readability; from then on SetPixel does nothing, and Uploaded drops the bytes.
 */
#include "engine/render/Texture.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Rounds half away from zero, as lround does, without its call: pictures are drawn pixel by
// pixel while a level loads. The clamped value is never negative or NaN.
std::uint8_t ToByte(float v) {
  const float scaled = math::Clamp01(v) * 255.f;
  int whole = static_cast<int>(scaled);
  // An input of 0.5 scales to 127.5 and is cut to 127, and the remainder of 0.5 lifts it to 128; 1
  // gives exactly 255, so the byte cannot overflow.
  if (scaled - static_cast<float>(whole) >= 0.5f) ++whole;
  return static_cast<std::uint8_t>(whole);
}
}  // namespace

Texture2D::Texture2D(int width, int height)
    : Texture(std::max(1, width), std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

std::shared_ptr<Texture2D> Texture2D::LoadImage(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // stb_image hands out the top row first by default, while row 0 here is the bottom.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error(fmt::format("Could not read the image {}: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    return nullptr;
  }
  auto t = std::make_shared<Texture2D>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, t->pixels_.begin());
  stbi_image_free(data);
  t->name = path;
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Solid(const Color& c) {
  auto t = std::make_shared<Texture2D>(1, 1);
  t->Fill(c);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Painted(int width, int height, std::function<void(Texture2D&)> paint,
                                              bool makeNoLongerReadable) {
  // Built as 1 by 1 and then given its real size, so the full buffer is not allocated until Paint
  // runs, yet width() and height() are right at once.
  auto t = std::make_shared<Texture2D>(0, 0);
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->pixels_.clear();
  t->pixels_.shrink_to_fit();
  t->paint_ = std::move(paint);
  t->finishNoLongerReadable_ = makeNoLongerReadable;
  // The renderer sees a picture to send at its first draw, and reads its pixels then.
  t->MarkDirty();
  return t;
}

void Texture2D::Paint() const {
  // Taken first: the painter's own reads and writes come back here.
  auto paint = std::move(paint_);
  paint_ = nullptr;
  auto& self = const_cast<Texture2D&>(*this);
  self.pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  paint(self);
  // paint_ is already null here, so Apply does not start painting again.
  self.Apply(finishNoLongerReadable_);
}

void Texture2D::Apply(bool makeNoLongerReadable) {
  if (paint_) Paint();
  if (!readable_) {
    Log::Error(fmt::format("The picture '{}' is no longer readable: it cannot be changed.", name));
    return;
  }
  readable_ = !makeNoLongerReadable;
  MarkDirty();
}

void Texture2D::Uploaded() const {
  if (readable_) return;
  pixels_.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  pixels_.shrink_to_fit();
}

Color Texture2D::GetPixel(int x, int y) const {
  if (paint_) Paint();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return colors::Clear;
  // Each pixel takes four bytes: in a picture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return Color(pixels_[i] / 255.f, pixels_[i + 1] / 255.f, pixels_[i + 2] / 255.f, pixels_[i + 3] / 255.f);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (paint_) Paint();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !readable_) return;
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

void Texture2D::Fill(const Color& c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(std::max(1, width), std::max(1, height)), depth_(depthBits) {
  wrapMode = TextureWrapMode::Clamp;
}

}  // namespace engine
