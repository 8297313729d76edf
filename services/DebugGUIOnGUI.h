#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "services/DebugConsoleLayout.h"

// The on-screen "Debug Console": frame rate, memory, system and scene statistics, custom values,
// and a button that hides or shows the game's canvas UI. Drawn with the immediate-mode GUI; it
// can be dragged by its title strip and resized from its bottom-right corner, and keeps inside
// the screen. The game only has one with --debug-console, or in a debug build with a window.
class DebugGUIOnGUI : public engine::Behaviour {
 public:
  DebugGUIOnGUI() = default;

  float updateInterval = 0.5f;
  engine::Vector2 minWindowSize{300, 400};
  engine::Vector2 maxWindowSize{600, 800};
  engine::Vector2 windowPosition{10, 10};
  bool startVisible = true;
  bool allowResizing = true;
  float screenMargin = 10;
  float fps = 0;
  float frameCount = 0;
  float timePassed = 0;
  float updateTimer = 0;
  int activeObjects = 0;
  int totalObjects = 0;
  float totalMemory = 0;
  std::map<std::string, std::string> customStats;
  bool isDebugWindowVisible = true;
  bool isGameUIVisible = true;
  debug_console::Rect windowRect;
  engine::Vector2 scrollPosition{0};
  std::map<std::string, engine::Vector2> sectionScrollPositions;
  bool isResizing = false;
  debug_console::Rect resizeHandleRect;
  engine::Vector2 resizeHandleSize{20, 20};
  engine::Vector2 currentWindowSize{0};
  engine::Vector2 screenSize{0};
  bool needsScreenAdjustment = true;
  std::vector<std::pair<float, engine::Ref<engine::CanvasGroup>>> gameUIElementsAlpha;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void AddStat(const std::string& statName, const std::string& value) { customStats[statName] = value; }
  void UpdateStat(const std::string& statName, const std::string& value) { customStats[statName] = value; }
  void ToggleVisibility() { isDebugWindowVisible = !isDebugWindowVisible; }
  // Hides or shows every canvas of the loaded scenes through its canvas group's alpha. Only the
  // alpha changes: hidden canvases still take the pointer.
  void ToggleUIVisibility();

  // The help text under the button.
  static constexpr const char* kHiddenUiNote = "Hidden UI still takes clicks and touches.";

  // Whether the game makes a console: asked for on the command line, or a debug build with a
  // window.
  static void SetRequested(bool requested);
  static bool Wanted();

  // The window drawn in this frame's GUI pass (the GUI calls it; a test may too).
  void OnGUI();

 private:
  void FitWindow();
  void RefreshStatistics();
  void HandleResize();
  void DrawContents();
  int guiListener_ = 0;
  bool dragging_ = false;
  engine::Vector2 dragOffset_{0};
  std::string gpu_, api_, device_, os_;
};
