#pragma once
#include <array>
#include <cstdint>
#include <string>

// The menu's panels; each panel template names its type with a PanelEnum.
enum class PanelType : std::int32_t {
  None = 0,
  MainMenu = 1,
  ModeSelection = 2,
  LevelSelection = 3,
  TournmentSelection = 4,
  Shop = 5,
  Settings = 6,
  Character = 7,
  VsWindow = 8,
  Profile = 9,
  // Never requested: the leaderboard is a scene object of its own.
  LeaderBoard = 10,
  NameChanger = 11,
};

// Every member, in value order.
inline constexpr std::array<PanelType, 12> kAllPanelTypes = {
    PanelType::None,     PanelType::MainMenu,  PanelType::ModeSelection, PanelType::LevelSelection,
    PanelType::TournmentSelection, PanelType::Shop, PanelType::Settings, PanelType::Character,
    PanelType::VsWindow, PanelType::Profile,   PanelType::LeaderBoard,   PanelType::NameChanger};

// The member's name ("MainMenu"); the decimal value for a value outside the enumeration.
std::string PanelTypeName(PanelType type);
