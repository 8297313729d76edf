/*
 * Turns anchors, pivots and offsets into rectangles. Resolve climbs through the parents to a root
 * canvas, or to the topmost rectangle, then builds each element's mapping from its parent's: where
 * the pivot lands, the scale, and the unscaled size. The rectangle getters are read off that
 * mapping. Nothing is cached, so a change higher up shows at the next call, and each call costs a
 * walk up the tree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  // A root canvas takes its size from the screen or its own sizeDelta, so a rectangle above it
  // must not count as its parent.
  if (GetComponent<Canvas>() && GetComponent<Canvas>()->isRootCanvas()) return nullptr;
  Transform* p = transform()->parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Mapping RectTransform::Resolve(bool canvasSpace) const {
  Mapping m;
  const Canvas* canvas = GetComponent<Canvas>();
  if (canvasSpace && canvas && canvas->isRootCanvas()) {
    const bool world = canvas->renderMode == Canvas::RenderMode::WorldSpace;
    m.size = world ? sizeDelta_ : canvas->referenceSize();
    m.pivot = world ? pivot : Vector2(0.5f);
    m.scale = 1.f;
    m.offset = Vector2(0);
    return m;
  }
  if (canvas && canvas->isRootCanvas() && canvas->renderMode == Canvas::RenderMode::WorldSpace) {
    // A board in the world: its centre where the camera sees it, scaled by its distance.
    m.size = sizeDelta_;
    m.pivot = pivot;
    // Stays 0 when there is no camera or the board is not beyond the near plane, which gives an
    // empty screen rectangle while the size remains usable for layout.
    m.scale = 0.f;
    const Camera* cam = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    if (!cam) return m;
    const Vector3 at = transform()->position();
    const Vector3 centre = cam->WorldToScreenPoint(at);
    if (centre.z <= cam->nearClipPlane) return m;
    // Steps one canvas unit along the camera's right, so the pixel distance to that point is the
    // scale even when the board is turned.
    const Vector3 side = cam->WorldToScreenPoint(at + cam->transform()->right() * transform()->lossyScale().x);
    m.scale = glm::length(Vector2(side) - Vector2(centre));
    m.offset = Vector2(centre);
    return m;
  }
  if (canvas && canvas->isRootCanvas()) {
    // A root canvas covers the screen; its space has the origin at the screen's centre.
    const float k = canvas->scaleFactor();
    m.size = canvas->referenceSize();
    m.scale = k;
    m.pivot = Vector2(0.5f);
    m.offset = m.size * 0.5f * k;
    return m;
  }
  const RectTransform* parent = parentRect();
  Mapping p;
  if (parent) {
    p = parent->Resolve(canvasSpace);
  } else {
    // Outside any canvas: reference units are screen pixels from the bottom-left corner.
    p.size = Vector2(0);
    p.scale = 1.f;
    p.pivot = Vector2(0);
  }
  const Vector2 parentMin = -p.pivot * p.size;
  // Anchors 0 to 1 in a parent 400 wide with a sizeDelta of -20 give 380; with equal anchors
  // sizeDelta is the whole size.
  m.size = (anchorMax - anchorMin) * p.size + sizeDelta_;
  const Vector2 anchorRef = parentMin + (anchorMin + (anchorMax - anchorMin) * pivot) * p.size;
  const Vector2 pivotInParent = anchorRef + anchoredPosition_;
  const Vector3 s = transform()->localScale();
  // Uses the parent's scale only, since an element's own scale acts about its pivot and does not
  // move it.
  m.offset = p.offset + p.scale * pivotInParent;
  // The x scale serves both axes.
  m.scale = p.scale * s.x;
  m.pivot = pivot;
  return m;
}

Rect RectTransform::rect() const {
  const Mapping m = Resolve();
  return Rect{-m.pivot.x * m.size.x, -m.pivot.y * m.size.y, m.size.x, m.size.y};
}

Rect RectTransform::ScreenRect() const {
  const Mapping m = Resolve();
  const Vector2 lo = m.offset - m.pivot * m.size * m.scale;
  return Rect{lo.x, lo.y, m.size.x * m.scale, m.size.y * m.scale};
}

Rect RectTransform::CanvasRect() const {
  const Mapping m = Resolve(true);
  const Vector2 lo = m.offset - m.pivot * m.size * m.scale;
  return Rect{lo.x, lo.y, m.size.x * m.scale, m.size.y * m.scale};
}

float RectTransform::ScreenScale() const { return Resolve().scale; }

void RectTransform::Place(const Vector2& anchor, const Vector2& pivotPoint, const Vector2& position, const Vector2& size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition_ = position;
  sizeDelta_ = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = Vector2(0);
  anchorMax = Vector2(1);
  pivot = Vector2(0.5f);
  // Margins of 10 left and 30 right give a sizeDelta of -40 and an offset of -10: in a parent 400
  // wide, the element runs from 10 to 370.
  sizeDelta_ = Vector2(-(left + right), -(bottom + top));
  anchoredPosition_ = Vector2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* parent = parentRect();
  const Vector2 parentSize = parent ? parent->rect().size() : Vector2(0);
  const int a = axis == 0 ? 0 : 1;
  // Undoes the size step in Resolve: for 100 in a parent of 400 with anchors 0 to 1, sizeDelta is
  // -300.
  sizeDelta_[a] = size - (anchorMax[a] - anchorMin[a]) * parentSize[a];
}

}  // namespace engine
