/*
 * Keeps a fixed pool of small images falling over its rectangle. The first enable creates them,
 * and each enable scatters them over the whole area. Update then moves and turns them, and hands
 * any that has left the bottom back to Place, which gives it new random motion above the top edge.
 */
#include "modes/ConfettiBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void ConfettiBurst::OnEnable() {
  // Once the pool exists, later changes to the piece count or colours have no effect.
  if (pieces_.empty()) {
    for (int i = 0; i < pieces; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Confetti", transform());
      auto* image = go->AddComponent<engine::Image>();
      // Keeps the paper from catching taps meant for controls beneath it.
      image->raycastTarget = false;
      // Colours repeat in order: with 3 of them, piece 4 takes index 1. The empty check also
      // prevents a division by zero.
      if (!colors.empty()) image->color = colors[static_cast<size_t>(i) % colors.size()];
      engine::RectTransform* r = engine::RectTransform::Of(go);
      // Anchored at the top left, so y is 0 at the top edge and negative below it.
      r->Place({0.f, 1.f}, {0.5f, 0.5f}, {0, 0}, {engine::Random::Range(14.f, 22.f), engine::Random::Range(8.f, 14.f)});
      pieces_.push_back({r, 0.f, 0.f, 0.f});
    }
  }
  for (Piece& p : pieces_) Place(p, true);
}

void ConfettiBurst::Place(Piece& p, bool anywhere) {
  engine::RectTransform* own = engine::RectTransform::Of(gameObject());
  const engine::Rect area = own->rect();
  p.speed = engine::Random::Range(fallSpeedMin, fallSpeedMax);
  p.sway = engine::Random::Range(-drift, drift);
  // A random start within about one full turn keeps the pieces from swaying in step.
  p.phase = engine::Random::Range(0.f, 6.28f);
  const float x = engine::Random::Range(0.f, area.width);
  const float y = anywhere ? -engine::Random::Range(0.f, area.height) : 20.f;
  if (p.rect) p.rect->set_anchoredPosition({x, y});
}

void ConfettiBurst::Update() {
  const float dt = engine::Time::deltaTime();
  const float height = engine::RectTransform::Of(gameObject())->rect().height;
  for (Piece& p : pieces_) {
    engine::RectTransform* r = p.rect.get();
    if (!r) continue;
    p.phase += dt * 3.f;
    engine::Vector2 at = r->anchoredPosition();
    at.x += p.sway * std::sin(p.phase) * dt;
    at.y -= p.speed * dt;
    r->set_anchoredPosition(at);
    // The phase that drives the sway also sets the angle; 57.3 converts radians to degrees.
    r->transform()->set_localRotation(engine::math::Euler(0.f, 0.f, p.phase * 57.3f));
    // Pieces are at most 22 by 14 around a central pivot, so 30 past the edge they are fully out
    // of the rectangle.
    if (at.y < -height - 30.f) Place(p, false);
  }
}
