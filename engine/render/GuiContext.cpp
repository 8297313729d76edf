#include "engine/render/GuiContext.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Latin with its supplements and extensions, Greek and Cyrillic: the letters names are typed in.
const ImWchar kRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};
constexpr float kSmallBake = 36.f;
constexpr float kLargeBake = 96.f;
}  // namespace

GuiContext::GuiContext() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  std::error_code ec;
  if (std::filesystem::exists(kFontPath, ec)) {
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.PixelSnapH = false;
    small_ = io.Fonts->AddFontFromFileTTF(kFontPath, kSmallBake, &cfg, kRanges);
    const char* boldPath = std::filesystem::exists(kBoldFontPath, ec) ? kBoldFontPath : kFontPath;
    large_ = io.Fonts->AddFontFromFileTTF(boldPath, kLargeBake, &cfg, kRanges);
  }
  if (small_ && large_) {
    trueType_ = true;
    smallSize_ = kSmallBake;
    largeSize_ = kLargeBake;
  } else {
    Log::Warning("The DejaVu Sans font is missing; using the built-in GUI font.");
    io.Fonts->Clear();
    small_ = large_ = io.Fonts->AddFontDefault();
    smallSize_ = largeSize_ = 13.f;
  }
  io.Fonts->Build();
}

GuiContext::~GuiContext() {
  if (backendShutdown) backendShutdown();
  ImGui::DestroyContext();
}

ImFont* GuiContext::FontFor(float pixelSize) const { return pixelSize > smallSize_ * 1.5f ? large_ : small_; }

float GuiContext::TextWidth(const std::string& text, float pixelSize) const {
  ImFont* f = FontFor(pixelSize);
  return f->CalcTextSizeA(pixelSize, 1e9f, 0.f, text.c_str(), text.c_str() + text.size()).x;
}

void GuiContext::RenderFrame(const std::function<void(ImDrawList*)>& drawRetained) {
  if (!backendReady) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The pointer comes from the input system: SDL's backend ignores the mouse of a window without
  // focus, which an offscreen window never has.
  const InputSystem& in = Run::Get<InputSystem>();
  const float fb = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.f;
  const Vector2 p = in.pointerPosition();
  io.MousePos = ImVec2(p.x / fb, (static_cast<float>(Screen::height()) - p.y) / fb);
  io.MouseDown[0] = in.pointerHeld();
  ImGui::NewFrame();
  if (drawRetained) drawRetained(ImGui::GetBackgroundDrawList());
  onImmediateGui.Invoke();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

float GuiContext::LineHeight(float pixelSize) const { return pixelSize; }

}  // namespace engine
