/*
 * Runs typed texts through PlayerName::FromTyped and compares the results byte for byte. Control
 * characters, direction marks, line separators and malformed UTF-8 are dropped, what remains is
 * cut to 16 code points, and a text with nothing visible left becomes "Player".
 */
#include <gtest/gtest.h>

#include <string>

#include "data/PlayerName.h"

namespace {

// What each typed text becomes as the player's name.
TEST(PlayerNameTest, TypedTextToNameTable) {
  struct Case {
    const char* why;
    std::string typed;
    std::string name;
  };
  // Two bytes but one code point. Sixteen of them make 32 bytes, so a limit counted in bytes would
  // cut the expected name in half; the typed text has 18 and loses two.
  const std::string e = "\xC3\xA9";  // é
  std::string sixteenAccents;
  for (int i = 0; i < 16; ++i) sixteenAccents += e;
  // Some literals are split in two because a \x escape takes in every hex digit that follows:
  // "\x7F""c" written as one literal would read the c as part of the number.
  const Case cases[] = {
      {"empty", "", "Player"},
      {"blanks only", "   ", "Player"},
      {"no-break and ideographic spaces only", "\xC2\xA0\xE3\x80\x80", "Player"},
      {"blanks at the ends are kept", " Ann ", " Ann "},
      {"accents and other scripts", "Jos\xC3\xA9 \xC3\x91\xC3\xBA\xC3\xB1""ez", "Jos\xC3\xA9 \xC3\x91\xC3\xBA\xC3\xB1""ez"},
      {"200 characters are cut to 16", std::string(200, 'x'), std::string(16, 'x')},
      {"the limit counts code points, not bytes", sixteenAccents + e + e, sixteenAccents},
      {"a line break is dropped", "A\nB", "AB"},
      {"an escape sequence loses its escape", "\x1b[31mRed", "[31mRed"},
      {"only an escape", "\x1b", "Player"},
      {"tab, DEL and a C1 control", "a\tb\x7F""c\xC2\x85""d", "abcd"},
      {"a bidirectional override and an isolate", "\xE2\x80\xAEnimda\xE2\x81\xA6x", "nimdax"},
      {"line and paragraph separators", "a\xE2\x80\xA8""b\xE2\x80\xA9""c", "abc"},
      {"a cut-off sequence", "Jos\xC3", "Jos"},
      {"stray bytes", "\xFF\xFE""Bo\x80""b", "Bob"},
      {"an overlong slash", "a\xC0\xAF""b", "ab"},
      {"a lone surrogate", "a\xED\xA0\x80""b", "ab"},
      {"past U+10FFFF", "a\xF4\x90\x80\x80""b", "ab"},
      {"four-byte characters stay whole", "\xF0\x9F\x8F\x93 ace", "\xF0\x9F\x8F\x93 ace"},
      {"format braces are plain text", "{}", "{}"},
      {"printf directives are plain text", "%s%n", "%s%n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(PlayerName::FromTyped(c.typed), c.name);
  }
  // No text at all is handled like an empty one.
  EXPECT_EQ(PlayerName::FromTyped(std::nullopt), "Player");
}

}  // namespace
