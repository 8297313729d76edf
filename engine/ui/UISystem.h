#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Run.h"
#include "engine/ui/PointerHandler.h"

struct ImDrawList;

namespace engine {

class Canvas;
class Component;
class ContentSizeFitter;
class LayoutGroup;
class GameObject;
class Graphic;
class InputField;
class RectTransform;

// Runs the retained UI each frame: resolves layouts, sends the pointer to the topmost control
// under it, draws every canvas over the 3D picture. It works the same without a window, and
// lets tests press controls by reference or path.
class UISystem final : public System {
 public:
  UISystem() = default;
  // Samples after input (-100); draws after the 3D picture (0).
  int Order() const override { return 10; }
  void BeginFrame() override;
  void Render() override;

  // Lays out every canvas now (also done before each hit test and draw).
  void ResolveLayout();
  // The topmost graphic under a screen point that catches the pointer, or nullptr.
  Graphic* Raycast(const Vector2& screenPoint);
  // Every graphic under the point, topmost first.
  std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);

  // Taps a control as a player would: it must be active, interactable, not under a canvas
  // group that blocks it, and the topmost thing at its centre. Returns whether it was tapped.
  bool Press(GameObject* target);
  bool Press(Component* target);
  // "Canvas/Panel/Button": the first segment names a root object of a loaded scene.
  bool Press(const std::string& path);
  static GameObject* FindByPath(const std::string& path);
  // Why the last Press did nothing, for test messages.
  const std::string& lastPressFailure() const { return lastFailure_; }

  // Draw order of every active canvas's elements (for tests and drawing).
  std::vector<Graphic*> DrawList();
  // How opaque a black veil over the 3D picture stands for the full-screen black backdrops now
  // shown; this frame's drawing then leaves them out and darkens what they cover instead.
  float FoldBackdrops();

 private:
  struct Hit {
    Graphic* graphic;
    bool blocked;  // under a canvas group that does not block raycasts
  };
  // A canvas's fitters in the order they fit (children before parents) and its layout groups
  // in the order they arrange (parents before children), inactive ones too.
  struct Layout {
    std::vector<ContentSizeFitter*> fitters;
    std::vector<LayoutGroup*> groups;
  };
  const Layout& LayoutOf(Canvas* canvas);
  PointerHandler* HandlerFor(GameObject* go) const;
  void Draw(ImDrawList* list, bool backdropsFolded);
  void SendPointer();

  Ref<Component> pressed_;
  Ref<Component> dragging_;
  Ref<InputField> focused_;
  Vector2 pressPosition_{0};
  Vector2 lastPointer_{0};
  std::string lastFailure_;
  // Worked out again only when an object, a component, a parent or a sibling order changes.
  // By root canvas (a handful): a short list walked in order beats a hash look-up each frame.
  std::vector<std::pair<const Canvas*, std::unique_ptr<Layout>>> layouts_;
  std::uint64_t layoutStructure_ = 0;
  std::uint64_t layoutTree_ = 0;
  // The frame's root canvases, kept to spare an allocation a frame.
  std::vector<Canvas*> roots_;
  // The root canvases to lay out and their lists, kept while no object, component, parent,
  // active or enabled flag changed and every kept canvas keeps its sorting order: the same
  // canvases then come in the same order.
  struct KeptRoot {
    Canvas* canvas;
    const Layout* layout;
    int sortingOrder;
  };
  std::vector<KeptRoot> keptRoots_;
  std::uint64_t keptStructure_ = 0, keptTree_ = 0, keptHierarchy_ = 0, keptActivity_ = 0;
  bool RootsStand() const;
  // Whether the renderer laid this frame's backdrops over the 3D picture, the draw list it was
  // worked out from and what is left of each graphic's colour under them.
  bool backdropsFolded_ = false;
  std::vector<Graphic*> folded_;
  std::vector<float> left_;
  bool veilSourceSet_ = false;
};

}  // namespace engine
