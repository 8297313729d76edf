/*
 * Builds interface objects in code from small helpers, each returning the piece a caller is likely
 * to adjust next: the object itself for plain elements and canvas roots, the new component for
 * panels, labels and buttons. TextButton layers the others: Element places the object, Panel gives
 * it a face, and Label adds the caption as a child.
 */
#include "content/ui/UiKit.h"

#include "engine/core/Transform.h"

namespace content::uikit {

engine::GameObject* Element(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                            const engine::Vector2& pivot, const engine::Vector2& position, const engine::Vector2& size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform::Of(go)->Place(anchor, pivot, position, size);
  return go;
}

engine::GameObject* CanvasRoot(const std::string& name, int sortingOrder) {
  engine::GameObject* go = engine::GameObject::Create(name);
  // Called for its effect on the new object; the result is not needed here.
  engine::RectTransform::Of(go);
  auto* c = go->AddComponent<engine::Canvas>();
  c->referenceResolution = {1920, 1080};
  c->matchWidthOrHeight = 1.f;
  c->sortingOrder = sortingOrder;
  return go;
}

engine::Image* Panel(engine::GameObject* go, const engine::Color& color, float cornerRadius) {
  auto* img = go->AddComponent<engine::Image>();
  img->color = color;
  img->cornerRadius = cornerRadius;
  return img;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                    const engine::Color& color, engine::TextAnchor alignment) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform::Of(go)->Stretch();
  auto* t = go->AddComponent<engine::Text>(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  // Text takes no pointer hits, so a caption stretched over a button does not get in the way of
  // its press.
  t->raycastTarget = false;
  return t;
}

engine::Button* TextButton(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                           const engine::Vector2& pivot, const engine::Vector2& position, const engine::Vector2& size,
                           const std::string& caption, const engine::Color& face, const engine::Color& textColor,
                           float fontSize) {
  engine::GameObject* go = Element(name, parent, anchor, pivot, position, size);
  // The corner radius follows the shorter side: a 300 by 80 button gets 80 * 0.22 = 17.6, and
  // widening it changes nothing.
  Panel(go, face, std::min(size.x, size.y) * 0.22f);
  auto* b = go->AddComponent<engine::Button>();
  Label("Text", go->transform(), caption, fontSize, textColor);
  return b;
}

}  // namespace content::uikit
