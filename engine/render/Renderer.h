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
