/*
 * Moves the aim marker over the court by casting rays down onto the surface and placing it
 * slightly above the hit. Init must come first, as it fixes the owner and the court bounds; Enter
 * then picks a starting point and Execute steers from there while movement is allowed. Each step
 * clamps the wanted point before the ray is cast. The last good position and surface are kept as
 * fallbacks for a ray that misses.
 */
#include "rally/AimMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "rally/AimingCharacter.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/TennisBall.h"

namespace math = engine::math;
using engine::Vector3;

AimingCharacter* AimMovement::Aimer() const {
  engine::Component* owner = playerObject.get();
  return owner ? engine::detail::ComponentAs<AimingCharacter>(owner) : nullptr;
}

void AimMovement::Init(engine::Component* newOwner) {
  BaseState::Init(newOwner);
  // An owner that cannot aim is stored as none; the stick then reads as zero and there is no ball
  // or target zone.
  playerObject = dynamic_cast<AimingCharacter*>(newOwner) ? newOwner : nullptr;
  AimingCharacter* aimer = Aimer();
  ShotZoneHighlighter* area = aimer ? aimer->AimTargetArea() : nullptr;
  court = area ? area->gameObject() : nullptr;
  // Taken once per activation: the zone may be refitted later without changing them.
  if (engine::GameObject* c = court.get())
    if (auto* collider = c->GetComponent<engine::Collider>()) courtBounds = collider->bounds();
}

void AimMovement::AimAllowToMove(bool enable) {
  // Disabling through this method also hides the marker. PlayerHit clears the flag directly when
  // it wants the marker frozen but still visible.
  isAllowToMove = enable;
  spriteColor = enable ? activeAimColor : normalAimColor;
  engine::GameObject* sprite = spriteImage.get();
  if (!sprite) return;
  sprite->SetActive(enable);
  // The marker's own copy of its material, so the colour shows on this marker alone.
  if (auto* renderer = sprite->GetComponent<engine::MeshRenderer>())
    if (auto material = renderer->material()) material->color = spriteColor;
}

bool AimMovement::SurfaceBelow(const Vector3& point, engine::RaycastHit& hit) const {
  // The ray starts above the point, so a point lying on or slightly under the surface still finds
  // it.
  return engine::Physics::Raycast(point + math::Up * kRayLift, math::Down, hit, kRayLength, surfaceLayer);
}

void AimMovement::Enter() {
  AimAllowToMove(false);
  // Gives MoveOnSurface a position to fall back on before its first hit.
  lastSafePosition = lastAimPosition = transform()->position();
  AimingCharacter* aimer = Aimer();
  if (TennisBall* ball = aimer ? aimer->AimBall() : nullptr) {
    const Vector3 dir = math::Normalized(ball->targetPosition - ball->startPosition);
    // Leads the ball along its line of flight by the distance it covers in kLeadSeconds at its
    // current speed, so the marker starts ahead of it.
    const Vector3 ahead = ball->transform()->position() + dir * ball->CurrentSpeed() * kLeadSeconds;
    engine::RaycastHit hit;
    if (SurfaceBelow(ahead, hit)) {
      transform()->set_position(hit.point + math::Up * heightOffset);
      isInitialized = true;
      return;
    }
  }
  // Reached without a ball or when no surface lies under the point ahead: the marker starts at the
  // target area's own position.
  if (engine::GameObject* c = court.get()) transform()->set_position(c->transform()->position());
  isInitialized = true;
}

void AimMovement::Execute() {
  if (!isInitialized || !isAllowToMove) return;
  MoveOnSurface();
  const Vector3 p = transform()->position();
  // The distance is taken from the last stored point, so several small moves add up until they
  // pass the limit.
  if (math::Distance(p, lastAimPosition) > kAimRefreshDistance) lastAimPosition = p;
}

void AimMovement::MoveOnSurface() {
  AimingCharacter* aimer = Aimer();
  const engine::Vector2 stick = aimer ? aimer->AimStick() : engine::Vector2(0);
  Vector3 m(stick.x, 0, stick.y);
  // Keeps diagonals from being faster: a stick of (1, 1) has length 1.41 and becomes about (0.71,
  // 0.71). Shorter pushes are kept, so half a push moves at half speed.
  if (math::Magnitude(m) > 1.f) m = glm::normalize(m);
  Vector3 candidate = transform()->position() + m * moveSpeed * engine::Time::fixedDeltaTime();
  // Bounds of zero size mean there is nothing to clamp to, and the marker is held by the surface
  // alone.
  if (courtBounds.size() != Vector3(0)) {
    Vector3 lo = courtBounds.min(), hi = courtBounds.max();
    // While a serve is aimed the zone shown is a service box: keep the marker inside it too, or an
    // untouched serve would be aimed over the net into the kitchen. The rally zone is the whole half.
    Vector3 zoneLo, zoneHi;
    ShotZoneHighlighter* area = aimer ? aimer->AimTargetArea() : nullptr;
    if (area && area->ShownZone(zoneLo, zoneHi)) {
      // Takes the overlap of court and zone: a court from x -3 to 3 and a box from 0 to 3 leave 0
      // to 3.
      lo = glm::max(lo, zoneLo);
      hi = glm::min(hi, zoneHi);
    }
    // The buffer narrows both ends: limits of 0 and 3 with a buffer of 0.2 allow 0.2 to 2.8.
    // Height is not clamped, since the ray sets it.
    candidate.x = math::Clamp(candidate.x, lo.x + boundaryBuffer, hi.x - boundaryBuffer);
    candidate.z = math::Clamp(candidate.z, lo.z + boundaryBuffer, hi.z - boundaryBuffer);
  }
  engine::RaycastHit hit;
  if (SurfaceBelow(candidate, hit)) {
    const Vector3 placed = hit.point + math::Up * heightOffset;
    transform()->set_position(placed);
    surfaceNormal = hit.normal;
    lastSafePosition = placed;
    isOnValidSurface = true;
    // Remembered so that a later miss can slide along this surface's edge.
    currentSurface = hit.collider;
  } else if (engine::Collider* surface = currentSurface.get()) {
    // The closest point on the last surface lets the marker follow the edge instead of stopping
    // dead.
    const Vector3 placed = surface->ClosestPoint(candidate) + math::Up * heightOffset;
    transform()->set_position(placed);
    lastSafePosition = placed;
  } else {
    transform()->set_position(lastSafePosition);
    isOnValidSurface = false;
  }
}

// Places the marker directly, without the court and zone limits of MoveOnSurface; if no surface
// lies below the point, it stays where it was.
void AimMovement::PositionAtPoint(const Vector3& targetPoint) {
  if (!isInitialized) return;
  engine::RaycastHit hit;
  if (!SurfaceBelow(targetPoint, hit)) return;
  const Vector3 placed = hit.point + math::Up * heightOffset;
  transform()->set_position(placed);
  lastSafePosition = lastAimPosition = placed;
}
