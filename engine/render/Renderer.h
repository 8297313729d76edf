#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Run.h"
#include "engine/render/Color.h"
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
  // Waits out the rest of the display's frame budget after each frame the sync to the display
  // did not already hold back, so the game never draws faster than the display shows (off for
  // screenshots and benchmarks that run as fast as they can).
  bool limitFrameRate = false;
  // What the window shows from the moment its context exists until the first frame is drawn
  // (the backdrop of what comes first), instead of whatever the display had there.
  Color firstColor{0, 0, 0, 1};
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
  bool drawsOnlyForScreenshots() const;
  // Whether this frame is drawn: the window is open and, when drawing only for screenshots or
  // while the picture is held, one is waiting.
  bool drawsThisFrame() const;
  // Keeps the last frame shown while the game rebuilds what it draws (a scene replaced and not
  // yet dressed), until ReleasePresentation or, at the latest, maxSeconds of real time. The
  // game runs on as usual; frames are paced but neither drawn nor shown, except one with a
  // screenshot waiting, which is drawn and read but not shown.
  void HoldPresentation(double maxSeconds);
  // Shows frames again from the next frame on (not this one: what was made this frame is laid
  // out only by the next).
  void ReleasePresentation();
  bool presentationHeld() const;

  void Render() override;
  void EndOfFrame() override;

  // Writes the next finished frame to a PNG file before it is shown.
  void RequestScreenshot(const std::string& path, std::function<void(bool ok)> done = nullptr);
  // The card texture of a texture, uploaded when needed (for the GUI's images); 0 without a window.
  unsigned TextureHandle(const Texture* texture);
  // The graphics driver's description ("llvmpipe (LLVM 15...)"), empty without a window.
  std::string deviceName() const;
  // True when the driver draws on the processor (no graphics card).
  bool isSoftwareRenderer() const;

  // Seconds per frame the display shows (1/60 at 60 Hz); 1/60 without a window.
  double frameBudget() const;
  // Whether the swap waits for the display's refresh.
  bool vsyncActive() const;
  // Frames no faster than this many a second while set (a menu nobody touches); 0: the
  // display's rate.
  void SetFrameRateCap(double framesPerSecond);
  // Frames drawn and shown since the window opened.
  long long framesDrawn() const;
  // A black veil over the whole 3D picture, laid on at the picture's own resolution before it is
  // scaled to the window: the UI folds its full-screen dimming backdrops into it, since on a
  // software renderer every pixel drawn into the window is dear. The source is asked how opaque
  // (0 for none) once in each frame that draws, before the picture is finished.
  void SetVeilSource(std::function<float()> source);
  // Busy seconds of the last frame drawn: the whole frame from the end of the previous one,
  // less any wait for the display or the frame limiter.
  double lastFrameSeconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
