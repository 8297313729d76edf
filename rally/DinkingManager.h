#pragma once
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class HitterBase;
class MatchConductor;
class TennisBall;
namespace engine {
class Transform;
}

// The kitchen referee of a match: knows the kitchen as a six-point polygon, makes entry legal
// after a kitchen bounce, ends the rally when the human player stands in it illegally, and tells
// the player's rally state when dinking starts and ends.
class DinkingManager : public engine::Behaviour {
 public:
  DinkingManager() = default;

  // The match conductor (a component that is a MatchConductor); the live one when unset.
  engine::Ref<engine::Component> gameManager;
  // Six points in polygon order: the player's line runs from 0 to 5, the opponent's from 2 to 3.
  std::vector<engine::Ref<engine::Transform>> kitchenBoundary;
  // The ball is inside the kitchen, refreshed every frame.
  bool isInKitchen = false;
  float dinkingDistanceThreshold = 0.5f;
  float ballExitDelay = 0.2f;
  bool strictKitchenRules = true;
  float kitchenExitGracePeriod = 1.f;
  float kitchenExitTimer = 0.f;
  // The characters and the ball, copied from the conductor at the start.
  engine::Ref<engine::Component> player;
  engine::Ref<TennisBall> cloneBall;
  engine::Ref<engine::Component> aiPlayer;
  bool wasPlayerInDinkingPosition = false;
  bool wasAIInDinkingPosition = false;
  bool wasBallInKitchen = false;
  engine::Coroutine ballExitCoroutine;
  // Draw the debug overlay (the game itself draws nothing).
  bool showGizmo = false;

  // The ball has bounced in the kitchen, so entry is legal.
  bool HasBallBouncedInKitchen() const { return hasBallBouncedInKitchen_; }
  void set_HasBallBouncedInKitchen(bool v) { hasBallBouncedInKitchen_ = v; }

  bool IsPointInKitchenBoundary(const engine::Vector3& p) const;
  static bool IsPointInPolygon(const engine::Vector2& p, const std::vector<engine::Vector2>& polygon);
  // Tests points against the kitchen as it stands now, each answered as IsPointInKitchenBoundary
  // would: the corners are read once for all of them. For use at once, while nothing moves.
  std::function<bool(const engine::Vector3&)> KitchenPointTest() const;
  bool IsBallInKitchenBoundary() const;
  // (player inside, opponent inside).
  std::pair<bool, bool> ArePlayerAndAIInKitchen() const;
  // 3-D distance from the character's hitter to its kitchen line, or -1.
  float GetPlayerDistanceToBottomLine() const;
  float GetAIDistanceToBottomLine() const;
  static engine::Vector3 GetClosestPointOnLineSegment(const engine::Vector3& p, const engine::Vector3& a,
                                                      const engine::Vector3& b);
  bool IsPlayerInDinkingPosition() const;
  bool IsAIInDinkingPosition() const;
  bool IsPlayerLegallyAllowedInKitchen() const;
  bool IsAILegallyAllowedInKitchen() const;
  // (player, opponent): inside while the ball has not bounced there and is not inside.
  std::pair<bool, bool> GetKitchenViolations() const;
  void ResetKitchenPermissions();
  void OnPointEnd();
  // Heard on every contact of the ball.
  void HandleBallBounce(std::string layerName);
  // Heard when the ball stops.
  void ResetDinkingState();
  // The debug overlay's checks; it says what is wrong with the boundary.
  void OnDrawGizmos() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  static constexpr size_t kBoundaryPoints = 6;

 private:
  engine::Routine WaitForReferences();
  engine::Routine HandleBallExitWithDelay();
  MatchConductor* Conductor() const;
  HitterBase* PlayerHitter() const;
  HitterBase* AiHitter() const;
  float DistanceToLine(HitterBase* hitter, size_t a, size_t b) const;
  // The kitchen's corners on the ground, or null while one of them is missing.
  const std::vector<engine::Vector2>* KitchenPolygon() const;
  // The point against the polygon last read (KitchenPolygon must have answered it).
  bool InKitchenPolygon(const engine::Vector3& p) const;
  bool hasBallBouncedInKitchen_ = false;
  bool rallyEndRaised_ = false;
  bool listening_ = false;
  int bounceListener_ = 0;
  int stoppedListener_ = 0;
  engine::Ref<HitterBase> playerHit_;
  engine::Ref<HitterBase> aiHit_;
  // The kitchen's corners on the ground as last read, with what each corner's world position
  // was worked out from (its transform, version and parent, and the world's structure, so that
  // a new transform where an old one was is never taken for it): asked several times a frame
  // while the corners stand still.
  mutable std::uint64_t structureSeen_ = 0;
  struct CornerSeen {
    const engine::Transform* transform = nullptr;
    std::uint64_t version = 0;
    const engine::Transform* parent = nullptr;
  };
  mutable bool cornersKnown_ = false;
  mutable std::array<CornerSeen, kBoundaryPoints> cornersSeen_{};
  mutable std::vector<engine::Vector2> polygon_;
  // The lowest and highest corner across the court (z), known when no corner reads as NaN.
  mutable bool spanKnown_ = false;
  mutable float spanLow_ = 0.f;
  mutable float spanHigh_ = 0.f;
};
