/*
 * Encodes the picture in memory and opens the file only once that has worked, so a failed encoding
 * leaves an existing file untouched.
 */
#include "engine/render/PngFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

bool WritePngFile(const std::string& path, int width, int height, const std::uint8_t* rgbaBottomUp,
                  std::string& why) {
  std::vector<unsigned char> encoded;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // PNG stores the top row first. The flip flag is global to stb_image_write, so it goes back to 0
  // at once, or later pictures would be flipped too.
  stbi_flip_vertically_on_write(1);
  const int encodedOk = stbi_write_png_to_func(append, &encoded, width, height, 4, rgbaBottomUp, width * 4);
  stbi_flip_vertically_on_write(0);
  if (!encodedOk || encoded.empty()) {
    why = "the picture could not be encoded";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
  int savedErrno = errno;
  const bool flushed = std::fflush(file) == 0;
  // The reason kept is that of the first step to fail, as later calls may overwrite errno.
  if (written && !flushed) savedErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && flushed && !closed) savedErrno = errno;
  if (written && flushed && closed) return true;
  why = std::strerror(savedErrno);
  std::remove(path.c_str());
  return false;
}

}  // namespace engine
