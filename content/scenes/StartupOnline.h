#pragma once

// The start-up scene's splash, loading bar, online start-up, remote configuration, version
// gate and their popups, as the editor would have placed them.
namespace content {

// Template path of the maker's logo.
inline constexpr const char* kMoravelLogoTemplate = "Startup/MoravelLogo";

void RegisterStartupTemplates();
// Creates the objects into the scene being built.
void BuildStartupSplash();

}  // namespace content
