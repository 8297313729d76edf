#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Writes RGBA pixels (bottom row first, as OpenGL reads them) as a PNG file. Every write and
// the close are checked, so a full disk gives false and the reason, never a cut-off picture
// reported as written; a partial file is removed.
bool WritePngFile(const std::string& path, int width, int height, const std::uint8_t* rgbaBottomUp,
                  std::string& why);

}  // namespace engine
