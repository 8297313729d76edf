#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Small builders for the game's screens, so that every panel shares one look.
namespace content::uikit {

// Common anchor points (also used as pivots).
inline const engine::Vector2 kCentre{0.5f, 0.5f};
inline const engine::Vector2 kTop{0.5f, 1.f};
inline const engine::Vector2 kTopLeft{0.f, 1.f};
inline const engine::Vector2 kTopRight{1.f, 1.f};
inline const engine::Vector2 kBottomLeft{0.f, 0.f};
inline const engine::Vector2 kBottomRight{1.f, 0.f};
inline const engine::Vector2 kLeft{0.f, 0.5f};
inline const engine::Vector2 kRight{1.f, 0.5f};

// A UI object with a rectangle placed at one anchor point.
engine::GameObject* Element(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                            const engine::Vector2& pivot, const engine::Vector2& position, const engine::Vector2& size);
// A root canvas of the reference size 1920 x 1080, matching height.
engine::GameObject* CanvasRoot(const std::string& name, int sortingOrder = 0);
// A coloured rounded panel.
engine::Image* Panel(engine::GameObject* go, const engine::Color& color, float cornerRadius = 18.f);
// A label filling its parent's rectangle (or placed, for the overload with a rectangle).
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                    const engine::Color& color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A rounded button with a centred caption.
engine::Button* TextButton(const std::string& name, engine::Transform* parent, const engine::Vector2& anchor,
                           const engine::Vector2& pivot, const engine::Vector2& position, const engine::Vector2& size,
                           const std::string& caption, const engine::Color& face, const engine::Color& textColor,
                           float fontSize = 44.f);

}  // namespace content::uikit
