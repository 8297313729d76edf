#pragma once
#include <optional>
#include <string>

// The rules for the player's display name wherever it is typed. The name reaches the save file,
// both top bars, the versus window and the ladder, so what is kept must be safe to store and to
// draw: valid UTF-8, no invisible controls, and short enough for every label.
class PlayerName {
 public:
  PlayerName() = delete;

  // Code points a name keeps.
  static constexpr int kMaxCodePoints = 16;
  // The name of a player who typed nothing (or only blanks).
  static constexpr const char* kDefault = "Player";

  // The typed text as a name may hold it: broken UTF-8 sequences, control characters (C0, DEL,
  // C1), bidirectional embeddings, overrides and isolates, and line and paragraph separators are
  // dropped, then the rest is cut to kMaxCodePoints code points. Blanks at either end stay.
  static std::string Clean(const std::string& typed);
  // Whether the text holds nothing but white space (or nothing at all).
  static bool IsBlank(const std::string& text);
  // The name a typed text gives: kDefault when it is missing or blank once cleaned, else the
  // cleaned text.
  static std::string FromTyped(const std::optional<std::string>& typed);
};
