#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Run.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

// What the window is like when it opens.
struct WindowOptions {
  std::string title = "Game";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  // No visible window (screenshots where there is no display).
  bool hidden = false;
  bool vsync = true;
};

// The window, its OpenGL 3.3 context and the drawing of every camera, then the GUI, then the
// swap. Without an open window nothing is drawn and everything else runs the same.
class Renderer final : public System {
 public:
  Renderer();
  ~Renderer() override;
  int Order() const override { return 0; }

  // Opens the window and its context; false (with the reason logged) when that fails.
  bool Open(const WindowOptions& options);
  bool isOpen() const;
  void Close();
  // A hidden window that only exists for screenshots need not draw the frames nobody sees; with
  // this set, only a frame with a screenshot waiting is drawn (everything else runs the same).
  void SetDrawOnlyForScreenshots(bool on);
  // Whether this frame is drawn: the window is open and, when drawing only for screenshots, one
  // is waiting.
  bool drawsThisFrame() const;

  void Render() override;
  void EndOfFrame() override;

  // Writes the next finished frame to a PNG file before it is shown.
  void RequestScreenshot(const std::string& path, std::function<void(bool ok)> done = nullptr);
  // The card texture of a texture, uploaded when needed (for the GUI's images); 0 without a window.
  unsigned TextureHandle(const Texture* texture);
  // The graphics driver's description ("llvmpipe (LLVM 15...)"), empty without a window.
  std::string deviceName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
