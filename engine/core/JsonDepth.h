#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// None of the game's files nests deeper than a few levels; text from outside that does is refused
// before it is parsed, because copying or writing out a parsed value recurses once per level and
// a value a million levels deep would overflow the stack.
inline constexpr int kMaxJsonDepth = 64;

// Whether the JSON text opens more than `limit` arrays or objects inside one another. Brackets
// inside strings do not count; the text need not be valid JSON.
inline bool JsonNestedDeeperThan(std::string_view text, int limit = kMaxJsonDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace engine
