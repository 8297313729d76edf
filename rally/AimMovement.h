#pragma once
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "rally/BaseState.h"

class AimingCharacter;
namespace engine {
struct RaycastHit;
}

// The human player's aim marker and the Aim state: a marker on the opponent's half that the
// stick slides over the court surface, inside the target half's bounds; the next shot goes there.
class AimMovement : public BaseState {
 public:
  AimMovement() { stateName = BaseStateName::Aim; }

  // The aiming character (a Player), taken in Init.
  engine::Ref<engine::Component> playerObject;
  // The marker's sprite, shown only while aiming is allowed; its renderer takes spriteColor.
  engine::Ref<engine::GameObject> spriteImage;
  float moveSpeed = 5.f;
  float heightOffset = 0.1f;
  engine::LayerMask surfaceLayer;
  float boundaryBuffer = 1.f;
  engine::Vector4 normalAimColor{1, 1, 1, 1};
  engine::Vector4 activeAimColor{0, 1, 0, 1};
  engine::Vector3 surfaceNormal{0, 1, 0};
  bool isOnValidSurface = false;
  engine::Vector3 lastSafePosition{0};
  engine::Ref<engine::Collider> currentSurface;
  bool isInitialized = false;
  // The stick moves the marker; the rally movement state reads it, the hitter clears it.
  bool isAllowToMove = false;
  engine::Vector3 lastAimPosition{0};
  engine::Bounds courtBounds;
  // The target half's object.
  engine::Ref<engine::GameObject> court;
  // The colour the sprite is drawn in.
  engine::Vector4 spriteColor{1, 1, 1, 1};

  void Init(engine::Component* newOwner) override;
  void Enter() override;
  void Execute() override;

  // Shows (green) or hides (white) the marker and lets the stick move it or not.
  void AimAllowToMove(bool enable);
  void StartAiming() { AimAllowToMove(true); }
  void StopAiming() { AimAllowToMove(false); }
  // Lets the stick move the marker or not, leaving the sprite as it is.
  void AimStopMoving(bool enable) { isAllowToMove = enable; }
  // Puts the marker on the surface under the point.
  void PositionAtPoint(const engine::Vector3& targetPoint);

  // How far ahead of the ball the marker starts, in seconds of its travel.
  static constexpr float kLeadSeconds = 0.2f;
  static constexpr float kRayLift = 1.f;
  static constexpr float kRayLength = 2.f;
  static constexpr float kAimRefreshDistance = 0.1f;

 private:
  AimingCharacter* Aimer() const;
  void MoveOnSurface();
  bool SurfaceBelow(const engine::Vector3& point, engine::RaycastHit& hit) const;
};
