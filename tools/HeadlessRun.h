#pragma once
#include <string>

// A fresh headless run as the game starts one: the run reset, no window, the save kept in
// `dataDir` (emptied first) and the project's scenes, templates and assets registered. No scene
// is loaded yet, so a caller can seed the random source before the start-up scene runs.
void StartHeadlessRun(const std::string& dataDir);
