// epoxy must come before any other GL header.
#include <epoxy/gl.h>

#include "engine/render/GuiContext.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <filesystem>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"

namespace engine {

// The baked fonts, kept for the process: a global, so a leak checker sees them held to the end.
void* g_bakedFonts = nullptr;

namespace {
// Latin with its supplements and extensions, Greek and Cyrillic: the letters names are typed in.
const ImWchar kRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};
constexpr float kSmallBake = 36.f;
// Big titles and the scoreboard's lines are drawn from the large bake; above its size they are
// scaled up a little. Its atlas is most of the fonts' memory, held twice (here and on the card).
constexpr float kLargeBake = 80.f;

// The baked fonts never change: made once per process (on a thread of their own while a window
// opens, when asked in time) and shared by every run's GUI context.
struct BakedFonts {
  ImFontAtlas atlas;
  ImFont* small = nullptr;
  ImFont* large = nullptr;
  bool trueType = false;
  float smallSize = 13.f, largeSize = 13.f;
};

BakedFonts* Bake() {
  auto* f = new BakedFonts;
  f->atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  std::error_code ec;
  if (std::filesystem::exists(GuiContext::kFontPath, ec)) {
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.PixelSnapH = false;
    f->small = f->atlas.AddFontFromFileTTF(GuiContext::kFontPath, kSmallBake, &cfg, kRanges);
    const char* bold = std::filesystem::exists(GuiContext::kBoldFontPath, ec) ? GuiContext::kBoldFontPath : GuiContext::kFontPath;
    f->large = f->atlas.AddFontFromFileTTF(bold, kLargeBake, &cfg, kRanges);
  }
  if (f->small && f->large) {
    f->trueType = true;
    f->smallSize = kSmallBake;
    f->largeSize = kLargeBake;
  } else {
    f->atlas.Clear();
    f->small = f->large = f->atlas.AddFontDefault();
  }
  f->atlas.Build();
  // The glyphs are baked: the font files (1.5 MB) are never read again.
  f->atlas.ClearInputData();
  g_bakedFonts = f;
  return f;
}

std::shared_future<BakedFonts*>& Baking() {
  static std::shared_future<BakedFonts*> baking;
  return baking;
}
}  // namespace

void GuiContext::PrepareFonts() {
  if (!Baking().valid()) Baking() = std::async(std::launch::async, Bake).share();
}

GuiContext::GuiContext() {
  IMGUI_CHECKVERSION();
  if (!Baking().valid()) Baking() = std::async(std::launch::deferred, Bake).share();
  // Kept for the process (the next run's context shares it): never freed.
  BakedFonts* fonts = Baking().get();
  ImGui::CreateContext(&fonts->atlas);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  small_ = fonts->small;
  large_ = fonts->large;
  trueType_ = fonts->trueType;
  smallSize_ = fonts->smallSize;
  largeSize_ = fonts->largeSize;
  if (!trueType_) Log::Warning("The DejaVu Sans font is missing; using the built-in GUI font.");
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
  ImGuiIO& io = ImGui::GetIO();
  if (io.Fonts->TexID) {
    ImGui_ImplOpenGL3_NewFrame();
  } else {
    // The backend makes its font texture at its first frame, from the atlas as colour: four
    // bytes a texel, converted and sent on the main thread. It gets a one-texel stand-in atlas
    // instead, and its texture then holds the coverage alone (white with the coverage as alpha
    // through a swizzle): the same picture in a quarter of the memory and of the time.
    ImFontAtlas* atlas = io.Fonts;
    unsigned char* coverage = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&coverage, &w, &h);
    ImFontAtlas standIn;
    standIn.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(4));
    *standIn.TexPixelsRGBA32 = 0xFFFFFFFFu;
    standIn.TexWidth = standIn.TexHeight = 1;
    io.Fonts = &standIn;
    ImGui_ImplOpenGL3_NewFrame();
    io.Fonts = atlas;
    atlas->SetTexID(standIn.TexID);
    const auto texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(standIn.TexID));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  }
  ImGui_ImplSDL2_NewFrame();
  // The pointer comes from the input system: SDL's backend ignores the mouse of a window without
  // focus, which an offscreen window never has.
  const InputSystem& in = Run::Get<InputSystem>();
  const float fb = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.f;
  const Vector2 p = in.pointerPosition();
  io.MousePos = ImVec2(p.x / fb, (static_cast<float>(Screen::height()) - p.y) / fb);
  // Raw: an overlay that keeps the pointer from the game still needs it for its own buttons.
  io.MouseDown[0] = in.rawPointerHeld();
  ImGui::NewFrame();
  if (drawRetained) drawRetained(ImGui::GetBackgroundDrawList());
  onImmediateGui.Invoke();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

std::shared_ptr<Texture2D> GuiContext::RasterizeLine(const std::string& text) const {
  ImFont* font = large_;
  unsigned char* atlas = nullptr;
  int aw = 0, ah = 0;
  ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&atlas, &aw, &ah);
  if (!font || !atlas || text.empty()) return nullptr;
  const float width = font->CalcTextSizeA(font->FontSize, 1e9f, 0.f, text.c_str(), text.c_str() + text.size()).x;
  const int w = static_cast<int>(std::ceil(width)) + 2;
  const int h = static_cast<int>(std::ceil(font->FontSize)) + 2;
  auto tex = std::make_shared<Texture2D>(w, h);
  tex->Fill(Color(1, 1, 1, 0));
  float pen = 1.f;
  for (const char* p = text.c_str(); *p;) {
    unsigned int c = 0;
    const int used = ImTextCharFromUtf8(&c, p, nullptr);
    if (used <= 0) break;
    p += used;
    const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(c));
    if (!g) continue;
    const int gw = static_cast<int>(std::lround((g->U1 - g->U0) * static_cast<float>(aw)));
    const int gh = static_cast<int>(std::lround((g->V1 - g->V0) * static_cast<float>(ah)));
    const int sx = static_cast<int>(std::lround(g->U0 * static_cast<float>(aw)));
    const int sy = static_cast<int>(std::lround(g->V0 * static_cast<float>(ah)));
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        const float a = atlas[(sy + y) * aw + sx + x] / 255.f;
        if (a <= 0.f) continue;
        const int dx = static_cast<int>(pen + g->X0) + x;
        const int dyTop = 1 + static_cast<int>(g->Y0) + y;
        const Color old = tex->GetPixel(dx, h - 1 - dyTop);
        tex->SetPixel(dx, h - 1 - dyTop, Color(1, 1, 1, std::max(old.a, a)));
      }
    pen += g->AdvanceX;
  }
  tex->wrapMode = TextureWrapMode::Clamp;
  tex->name = "Text";
  return tex;
}

float GuiContext::LineHeight(float pixelSize) const { return pixelSize; }

}  // namespace engine
