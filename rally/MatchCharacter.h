#pragma once

class HitterBase;
namespace engine {
class Collider;
class Component;
}  // namespace engine

// One side of a point as the match's conductor drives it, whoever plays it (the human player,
// the computer opponent, a test's stand-in): the conductor finds it on the root of the object
// the side's template made and needs nothing else of its type.
class MatchCharacter {
 public:
  virtual ~MatchCharacter() = default;
  // This side serves the point.
  virtual void Serve() = 0;
  // The other side serves; this one waits to receive.
  virtual void Receive() = 0;
  // The rally is over: this side stops playing.
  virtual void Stop() = 0;
  // The side's hitter, whose object stands on the serve spot.
  virtual HitterBase* Hitter() const = 0;
  // The scene's aim marker and the court collider of the half this side plays into; a side that
  // aims with its own marker ignores them.
  virtual void TakeAim(engine::Component* aimMarker, engine::Collider* targetZone) {
    (void)aimMarker;
    (void)targetZone;
  }
};
