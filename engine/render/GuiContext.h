#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Run.h"
#include "engine/render/Texture.h"

struct ImFont;
struct ImDrawList;

namespace engine {

// The Dear ImGui context of the run and its fonts. Text is measured with it even without a
// window; with one, the renderer plugs in its backends and the UI draws through its draw lists.
class GuiContext final : public System {
 public:
  GuiContext();
  ~GuiContext() override;
  // Starts baking the fonts on a thread of their own, so they are ready by the time the first
  // context is made (a window opening meanwhile); the first context otherwise bakes them itself.
  static void PrepareFonts();
  int Order() const override { return -1000; }

  // The font best suited to a pixel size (the UI scales it to the exact size when drawing).
  ImFont* FontFor(float pixelSize) const;
  // Width and height in pixels of one line of text at a size.
  float TextWidth(const std::string& text, float pixelSize) const;
  float LineHeight(float pixelSize) const;
  // One line of text as a white picture with coverage in alpha (row 0 at the bottom), at the
  // large font's baked size; nullptr for text with no glyphs.
  std::shared_ptr<Texture2D> RasterizeLine(const std::string& text) const;
  float bakedSize() const { return largeSize_; }
  // True when the Debian DejaVu Sans font was found; else ImGui's own font is used.
  bool hasTrueTypeFont() const { return trueType_; }

  // One GUI frame over the 3D picture, with a window only: the retained UI draws into the
  // background list, then the immediate-mode windows (the debug console) have their turn.
  void RenderFrame(const std::function<void(ImDrawList*)>& drawRetained);
  // Immediate-mode GUI code runs here once per drawn frame.
  Event<> onImmediateGui;

  // Set by the renderer when it draws the GUI: undoes its backends before the context goes.
  std::function<void()> backendShutdown;
  bool backendReady = false;

  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

 private:
  bool trueType_ = false;
  ImFont* small_ = nullptr;
  ImFont* large_ = nullptr;
  float smallSize_ = 13.f;
  float largeSize_ = 13.f;
};

}  // namespace engine
