#pragma once

// Paths of the stadium's templates: the two stand pieces the court dresser places, and each
// level's stadium under "AllEnv/Env_<n>".
namespace content::templates {

inline constexpr const char* kFrontStand = "Stadium/FrontStand";
inline constexpr const char* kSideStand = "Stadium/SideStand";
// How many levels ship a stadium.
inline constexpr int kStadiumLevels = 5;

}  // namespace content::templates
