#include "data/PlayerName.h"

#include <cstdint>

namespace {

// The code point starting at s[i] and its length in bytes; length 0 for a broken sequence
// (overlong forms, surrogates and values past U+10FFFF are broken too).
struct Decoded {
  std::uint32_t cp = 0;
  std::size_t length = 0;
};

Decoded Decode(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // The allowed range of the second byte keeps out overlong forms, surrogates and too-large values.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {};
  }
  if (i + n > s.size()) return {};
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = byte(i + k);
    if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return {};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, n};
}

bool Dropped(std::uint32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;   // C0, DEL, C1
  if (cp == 0x2028 || cp == 0x2029) return true;              // line and paragraph separators
  if (cp >= 0x202A && cp <= 0x202E) return true;              // embeddings and overrides
  if (cp >= 0x2066 && cp <= 0x2069) return true;              // isolates
  return false;
}

bool WhiteSpace(std::uint32_t cp) {
  return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

}  // namespace

std::string PlayerName::Clean(const std::string& typed) {
  std::string out;
  int kept = 0;
  for (std::size_t i = 0; i < typed.size() && kept < kMaxCodePoints;) {
    const Decoded d = Decode(typed, i);
    if (d.length == 0) {
      ++i;
      continue;
    }
    if (!Dropped(d.cp)) {
      out.append(typed, i, d.length);
      ++kept;
    }
    i += d.length;
  }
  return out;
}

bool PlayerName::IsBlank(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = Decode(text, i);
    if (d.length == 0) return false;
    if (!WhiteSpace(d.cp)) return false;
    i += d.length;
  }
  return true;
}

std::string PlayerName::FromTyped(const std::optional<std::string>& typed) {
  if (!typed) return kDefault;
  std::string name = Clean(*typed);
  return IsBlank(name) ? std::string(kDefault) : name;
}
