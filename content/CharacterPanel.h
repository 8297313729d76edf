#pragma once

// The character panel's editor data: the panel, its large and small card templates and the
// card art.
namespace content {

inline constexpr const char* kCharacterPanelTemplate = "UIPanels/Character";
inline constexpr const char* kCharacterCardTemplate = "UI/CharacterCard";
inline constexpr const char* kCharacterCardSmallTemplate = "UI/CharacterCardSmall";
inline constexpr const char* kStarSprite = "UI/Star";
inline constexpr const char* kArrowUpSprite = "UI/ArrowUp";
inline constexpr const char* kArrowDownSprite = "UI/ArrowDown";
inline constexpr const char* kStageSprite = "UI/CardStage";
// The characters the carousel offers, in order ("PlayerInfo/<name>").
inline constexpr const char* kCarouselCharacters[] = {"Player_0", "Player_1", "Player_2", "Player_3", "Player_4"};

void RegisterCharacterPanelTemplates();

}  // namespace content
