#pragma once
#include <functional>

class HitterBase;
namespace engine {
class Collider;
class Component;
class GameObject;
}  // namespace engine

// How the conductor drives the computer opponent: the scene fills these with the opponent's own
// calls, so the conductor needs no more of it than a component made from a template. An empty
// link is skipped.
struct OpponentLinks {
  // The opponent's root component on the object its template made.
  std::function<engine::Component*(engine::GameObject* made)> root;
  // The opponent's hitter (its `aiHit`), whose object is placed on the serve spot.
  std::function<HitterBase*(engine::Component* opponent)> hitter;
  // Hands the opponent the scene's aim marker and its zone on the player's half.
  std::function<void(engine::Component* opponent, engine::Component* aim, engine::Collider* zone)> wire;
  // The opponent serves this point (`SetAIService`).
  std::function<void(engine::Component* opponent)> serve;
  // The player serves this point (`SetAILocomotion`).
  std::function<void(engine::Component* opponent)> receive;
};
