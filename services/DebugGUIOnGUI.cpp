/*
 * Gathers figures in Update and draws them in OnGUI, which runs as a listener of the GUI context
 * between OnEnable and OnDisable. The window's place and size live in windowRect, which is handed
 * to the GUI at each drawn pass; dragging and resizing change that rectangle, and the next pass
 * shows the result. currentWindowSize mirrors its size so that FitWindow can start from it after a
 * screen change. Hiding the game's UI works through canvas group alphas, which are saved so that
 * showing it can put them back.
 */
#include "services/DebugGUIOnGUI.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <malloc.h>
#include <sys/utsname.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace dc = debug_console;
using engine::Vector2;

namespace {
bool g_requested = false;

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  // A file that can't be opened leaves the line empty, which Awake turns into "Unknown" for the
  // device name.
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string OperatingSystem() {
  std::string pretty;
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      // The size test comes first so that a lone quote isn't taken for both the opening and the
      // closing one, and an empty value never reaches front() or back().
      if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
    }
  utsname u{};
  const std::string kernel = ::uname(&u) == 0 ? fmt::format("{} {}", u.sysname, u.release) : "Linux";
  return pretty.empty() ? kernel : pretty + ", " + kernel;
}

ImVec4 ToIm(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
const ImVec4 kWhite{1, 1, 1, 1};
const ImU32 kBoxColour = IM_COL32(51, 51, 51, 204);  // (0.2, 0.2, 0.2, 0.8)

// The GUI's fonts are baked large and drawn scaled to the asked size; a child window's scale
// multiplies its parent's.
void UseSize(ImFont* font, float pixels) {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float parent = window->ParentWindow ? window->ParentWindow->FontWindowScale : 1.f;
  // With a font baked at 48, a global scale of 1 and a parent at scale 1, a size of 12 gives 12 /
  // 48 = 0.25. In a child whose parent already has 0.25 the same size gives 12 / (48 * 0.25) = 1.
  // The scale belongs to the current window, so each new child or tooltip has to set it again.
  ImGui::SetWindowFontScale(pixels / (font->FontSize * ImGui::GetIO().FontGlobalScale * parent));
}

ImFont* RegularFont() { return ImGui::GetIO().Fonts->Fonts[0]; }
ImFont* BoldFont() {
  const auto& fonts = ImGui::GetIO().Fonts->Fonts;
  // With a single font loaded the headers use the regular one. Both functions need at least one
  // font in the atlas.
  return fonts.Size > 1 ? fonts[1] : fonts[0];
}

void Label(ImVec2 origin, float x, float y, const ImVec4& colour, const std::string& text) {
  ImGui::SetCursorScreenPos({origin.x + x, origin.y + y + 3});
  // The text goes through "%s" because statistics may hold percent signs, which would otherwise be
  // read as format codes.
  ImGui::TextColored(colour, "%s", text.c_str());
}
}  // namespace

void DebugGUIOnGUI::SetRequested(bool requested) { g_requested = requested; }

bool DebugGUIOnGUI::Wanted() {
#ifdef NDEBUG
  return g_requested;
#else
  return g_requested || !engine::Application::isHeadless();
#endif
}

void DebugGUIOnGUI::Awake() {
  screenSize = Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  isDebugWindowVisible = startVisible;
  windowRect.x = windowPosition.x;
  windowRect.y = windowPosition.y;
  // Needs screenSize from above. With the default minimum of 300 by 400, a 1920 by 1080 screen
  // gives 300 by 400, while a 600 by 400 screen gives 0.4 * 600 = 240 by 0.8 * 400 = 320. The
  // margin is applied later, by the first Update, since needsScreenAdjustment starts true.
  currentWindowSize = dc::InitialSize(screenSize, minWindowSize);
  windowRect.width = currentWindowSize.x;
  windowRect.height = currentWindowSize.y;
  device_ = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (device_.empty()) device_ = "Unknown";
  os_ = OperatingSystem();
}

void DebugGUIOnGUI::OnEnable() {
  // The id is kept because OnDisable removes the listener by it.
  guiListener_ = engine::Run::Get<engine::GuiContext>().onImmediateGui.AddFunction([this] { OnGUI(); }, this);
}

void DebugGUIOnGUI::OnDisable() {
  if (auto* gui = engine::Run::Find<engine::GuiContext>()) gui->onImmediateGui.RemoveById(guiListener_);
  guiListener_ = 0;
}

void DebugGUIOnGUI::Update() {
  const Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  if (screen != screenSize) {
    screenSize = screen;
    FitWindow();
  } else if (needsScreenAdjustment) {
    FitWindow();
    needsScreenAdjustment = false;
  }
  // Real time, so the figures go on while the game is paused.
  const float dt = engine::Time::unscaledDeltaTime();
  frameCount += 1;
  timePassed += dt;
  if (timePassed > 1.f) {
    // An average over slightly more than a second, not the speed of the last frame: 61 frames in
    // 1.02 seconds give 59.8. Until the first such second is over fps stays 0, which is drawn in
    // red.
    fps = frameCount / timePassed;
    frameCount = 0;
    timePassed = 0;
  }
  updateTimer += dt;
  if (updateTimer >= updateInterval) {
    RefreshStatistics();
    updateTimer = 0;
  }
}

void DebugGUIOnGUI::FitWindow() {
  windowRect.width = currentWindowSize.x;
  windowRect.height = currentWindowSize.y;
  windowRect = dc::FitToScreen(windowRect, screenSize, screenMargin);
  // The reduced size is written back, so a window shrunk for a small screen keeps that size when
  // the screen grows again.
  currentWindowSize = {windowRect.width, windowRect.height};
}

void DebugGUIOnGUI::RefreshStatistics() {
  const struct mallinfo2 heap = mallinfo2();
  // Memory the C allocator holds from the system, in its heap plus its separately mapped blocks,
  // in units of 1024 * 1024 bytes. Freed blocks the allocator still keeps are counted, while
  // memory obtained by other means, such as the graphics driver's, is not.
  totalMemory = static_cast<float>(heap.arena + heap.hblkhd) / 1048576.f;
  int total = 0, active = 0;
  engine::World::Get().ForEachObject([&](engine::GameObject* go) {
    ++total;
    if (go->activeInHierarchy()) ++active;
  });
  totalObjects = total;
  activeObjects = active;
}

void DebugGUIOnGUI::ToggleUIVisibility() {
  isGameUIVisible = !isGameUIVisible;
  // Copied: adding a canvas group changes the list of canvases' objects.
  const std::vector<engine::Canvas*> canvases = engine::ObjectsWith<engine::Canvas>();
  for (engine::Canvas* canvas : canvases) {
    engine::GameObject* go = canvas->gameObject();
    // An object about to be destroyed is passed over, so it neither gains a group nor leaves a
    // saved alpha.
    if (go->destroyRequested()) continue;
    auto* group = go->GetComponent<engine::CanvasGroup>();
    if (!isGameUIVisible) {
      // Only a group that was there before has an alpha worth saving. One added here gets no
      // entry, and the missing entry is what later makes the showing branch give it full alpha.
      if (group)
        gameUIElementsAlpha.emplace_back(group->alpha, group);
      else
        group = go->AddComponent<engine::CanvasGroup>();
      group->alpha = 0;
    } else if (group) {
      auto it = std::find_if(gameUIElementsAlpha.begin(), gameUIElementsAlpha.end(),
                             [&](const auto& saved) { return saved.second.get() == group; });
      if (it != gameUIElementsAlpha.end()) {
        group->alpha = it->first;
        // The entry is used once: the next hiding saves the alpha afresh, including a change made
        // while the UI was visible.
        gameUIElementsAlpha.erase(it);
      } else {
        group->alpha = 1;
      }
    }
  }
}

void DebugGUIOnGUI::OnGUI() {
  if (!isDebugWindowVisible) return;
  // The GL strings can only be read with a current context, so this waits until the back end is
  // ready. After that gpu_ is filled and the query isn't repeated.
  if (gpu_.empty() && engine::Run::Find<engine::GuiContext>() && engine::Run::Find<engine::GuiContext>()->backendReady) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    gpu_ = renderer ? renderer : "Unknown";
    api_ = std::string("OpenGL ") + (version ? version : "");
  }
  ImGuiStyle& style = ImGui::GetStyle();
  // The style is shared by the whole GUI, so its alpha is put back after End. The console itself
  // fades to 0.4 while the game's UI is hidden.
  const float alphaBefore = style.Alpha;
  style.Alpha = isGameUIVisible ? 1.f : 0.4f;

  // Set at each pass because the GUI's own moving and resizing are switched off by the flags
  // below; windowRect alone decides where the window is.
  ImGui::SetNextWindowPos({windowRect.x, windowRect.y}, ImGuiCond_Always);
  ImGui::SetNextWindowSize({windowRect.width, windowRect.height}, ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 3.f);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  ImGui::Begin("Debug Console###0", nullptr, kFlags);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float W = windowRect.width, H = windowRect.height;
  const ImVec2 at{windowRect.x, windowRect.y};

  // The title strip, which drags the window.
  draw->AddRectFilled(at, {at.x + W, at.y + 25}, ImGui::GetColorU32(ImGuiCol_TitleBgActive), 3.f, ImDrawFlags_RoundCornersTop);
  ImGui::PushFont(RegularFont());
  UseSize(RegularFont(), 13);
  const ImVec2 titleSize = ImGui::CalcTextSize("Debug Console");
  ImGui::SetCursorScreenPos({at.x + (W - titleSize.x) * 0.5f, at.y + (25 - titleSize.y) * 0.5f});
  ImGui::TextUnformatted("Debug Console");
  ImGui::PopFont();
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const dc::Rect strip{at.x, at.y, W - 20, 25};
  if (ImGui::IsMouseClicked(0) && dc::Contains(strip, {mouse.x, mouse.y})) {
    dragging_ = true;
    // Remembering where in the window the press fell keeps that point under the mouse. A press at
    // x 150 on a window at x 100 stores 50, and a mouse at 180 then puts the window at 130.
    dragOffset_ = {mouse.x - windowRect.x, mouse.y - windowRect.y};
  }
  if (dragging_ && !ImGui::IsMouseDown(0)) dragging_ = false;
  if (dragging_) {
    // This pass goes on drawing at the old place held in "at", since the window has already begun;
    // the move shows in the next one.
    windowRect.x = mouse.x - dragOffset_.x;
    windowRect.y = mouse.y - dragOffset_.y;
  }

  // The scroll view over the sections.
  ImGui::SetCursorScreenPos({at.x + 10, at.y + 25});
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  // The title strip takes 25 pixels and the bottom gap 10, so a 400 high window leaves a view of
  // 365. EndChild has to follow even when BeginChild returns false, so it stands outside the
  // block.
  if (ImGui::BeginChild("content", {W - 20, H - 35}, false, ImGuiWindowFlags_AlwaysUseWindowPadding)) {
    if (ImGui::GetScrollY() != scrollPosition.y) ImGui::SetScrollY(scrollPosition.y);
    DrawContents();
    ImGui::SetCursorPos({0, 0});
    // The contents are placed at explicit positions, so an empty item of the full height tells the
    // child how far it can scroll.
    ImGui::Dummy({W - 40, dc::ContentHeight(static_cast<int>(customStats.size()))});
    scrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();

  // The resize handle: a corner triangle in the square that starts a resize.
  if (allowResizing) {
    const bool over = dc::Contains(dc::ResizeHandle(windowRect, resizeHandleSize), {mouse.x, mouse.y});
    const ImU32 colour = isResizing ? IM_COL32(255, 255, 255, 230) : over ? IM_COL32(204, 204, 204, 204) : IM_COL32(153, 153, 153, 128);
    // The triangle has sides of 14 and sits 4 pixels in from the corner, but the pointer is tested
    // against the whole handle square.
    const ImVec2 c{at.x + W - 4, at.y + H - 4};
    draw->AddTriangleFilled({c.x, c.y - 14}, c, {c.x - 14, c.y}, colour);
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  style.Alpha = alphaBefore;

  if (allowResizing) {
    // Worked out after any dragging in this pass, so HandleResize tests the press against the
    // corner's newest place.
    resizeHandleRect = dc::ResizeHandle(windowRect, resizeHandleSize);
    HandleResize();
  }
}

void DebugGUIOnGUI::DrawContents() {
  const int n = static_cast<int>(customStats.size());
  const float W = windowRect.width;
  const float w = W - 20;
  // Taken before anything is drawn. It already includes the scrolling, so the section rectangles
  // only need adding to it.
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImFont* regular = RegularFont();
  ImFont* bold = BoldFont();
  for (const dc::Section& s : dc::Sections(W, n)) {
    ImGui::PushFont(bold);
    UseSize(bold, 14);
    Label(origin, s.header.x, s.header.y - 3, ToIm(dc::kYellow), s.title);
    ImGui::PopFont();
    const ImVec2 box{origin.x + s.box.x, origin.y + s.box.y};
    // Drawn before the labels, since later items in a draw list cover earlier ones.
    draw->AddRectFilled(box, {box.x + s.box.width, box.y + s.box.height}, kBoxColour, 2.f);
    ImGui::PushFont(regular);
    UseSize(regular, 12);
    // The section is picked by its title, so these texts must match those in
    // debug_console::Sections exactly; a title without a match would show an empty box.
    if (s.title == "PERFORMANCE") {
      Label(box, 10, 10, ToIm(dc::FpsColor(fps)), fmt::format("FPS: {:.1f}", fps));
      Label(box, 10, 30, kWhite, fmt::format("Memory: {:.1f} MB", totalMemory));
    } else if (s.title == "SYSTEM INFO") {
      Label(box, 10, 10, kWhite, "Device: " + device_);
      Label(box, 10, 30, kWhite, "OS: " + os_);
      Label(box, 10, 50, kWhite, "GPU: " + (gpu_.empty() ? std::string("None") : gpu_));
      Label(box, 10, 70, kWhite, fmt::format("API: {}", api_.empty() ? std::string("None") : api_));
    } else if (s.title == "SCENE STATS") {
      Label(box, 10, 10, kWhite, fmt::format("Objects: {}/{}", activeObjects, totalObjects));
      // No scriptable render pipeline here: the one renderer is the built-in one.
      Label(box, 10, 30, kWhite, "Render: Built-in");
    } else if (s.title == "CUSTOM STATS") {
      auto [it, added] = sectionScrollPositions.try_emplace("customStats", Vector2(0));
      ImGui::SetCursorScreenPos({box.x + 10, box.y + 10});
      // Three values make a 95 high box whose inner 75 pixels hold three rows of 25. A fourth
      // needs 100 pixels while the box is capped at 100, with 80 inside, so from then on the list
      // scrolls.
      if (ImGui::BeginChild("customStats", {w - 20, s.box.height - 20}, false)) {
        if (ImGui::GetScrollY() != it->second.y) ImGui::SetScrollY(it->second.y);
        // The child has its own scale on top of its parent's, so the size is set again for the
        // rows.
        UseSize(regular, 12);
        const ImVec2 inner = ImGui::GetCursorScreenPos();
        int i = 0;
        for (const auto& [key, value] : customStats) {
          Label(inner, 5, 25.f * static_cast<float>(i), kWhite, key + ": " + value);
          ++i;
        }
        ImGui::SetCursorPos({0, 0});
        ImGui::Dummy({w - 40, 25.f * static_cast<float>(n)});
        it->second = {ImGui::GetScrollX(), ImGui::GetScrollY()};
      }
      ImGui::EndChild();
    } else if (s.title == "CONTROLS") {
      // The button is taller than its box, whose bottom clips it.
      ImGui::PushClipRect(box, {box.x + s.box.width, box.y + s.box.height}, true);
      ImGui::SetCursorScreenPos({box.x + 10, box.y + 10});
      if (ImGui::Button(isGameUIVisible ? "Hide Game UI" : "Show Game UI", {w - 20, 50})) ToggleUIVisibility();
      if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        UseSize(regular, 12);
        ImGui::TextUnformatted(kHiddenUiNote);
        ImGui::EndTooltip();
      }
      ImGui::PopClipRect();
    }
    ImGui::PopFont();
  }
}

void DebugGUIOnGUI::HandleResize() {
  const ImVec2 m = ImGui::GetIO().MousePos;
  const Vector2 mouse{m.x, m.y};
  if (ImGui::IsMouseClicked(0) && dc::Contains(resizeHandleRect, mouse)) {
    isResizing = true;
    // A press on the corner ends a drag begun in the same pass, so one press can't both move and
    // resize the window.
    dragging_ = false;
  } else if (isResizing && ImGui::IsMouseReleased(0)) {
    isResizing = false;
  } else if (isResizing && ImGui::IsMouseDown(0)) {
    // The size comes from the mouse position itself, not from the distance moved, so the corner
    // jumps to the pointer. It is stored in both places to keep FitWindow from bringing back the
    // earlier size.
    currentWindowSize = dc::ResizeTo(windowRect, mouse, minWindowSize, maxWindowSize, screenSize, screenMargin);
    windowRect.width = currentWindowSize.x;
    windowRect.height = currentWindowSize.y;
  }
}
