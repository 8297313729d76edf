#pragma once
#include "engine/core/Object.h"

class DinkingManager;
class HitterBase;
class TennisBall;
namespace engine {
class Component;
}

// What the shared rally code reaches of a match's conductor, which sits in a higher folder:
// the conductor registers itself here, and scenes without one (Lucky Shot, tests) leave it empty.
class MatchConductor {
 public:
  virtual ~MatchConductor() = default;
  // The live conductor, or none.
  static MatchConductor* Instance();
  // Registers the conductor; owner is its component, so a destroyed conductor reads as none.
  static void SetInstance(MatchConductor* conductor, const engine::Object* owner);

  // The point's kitchen referee.
  virtual DinkingManager* dinkManager() const = 0;
  // The point's ball.
  virtual TennisBall* cloneBall() const = 0;
  // The human player and the opponent characters.
  virtual engine::Component* player() const = 0;
  virtual engine::Component* aiPlayer() const = 0;
  // Their hitters (the player's `hitting`, the opponent's `aiHit`).
  virtual HitterBase* playerHitter() const = 0;
  virtual HitterBase* aiHitter() const = 0;
};
