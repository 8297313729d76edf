#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactHandler.h"
#include "engine/tween/Tween.h"
#include "rally/CourtZone.h"
#include "rally/CourtZoneData.h"

namespace engine {
class Collider;
class Transform;
}

// Shows the target zone in play on one court half (a service box or the whole half with the
// kitchen marker) and carries the colliders random targets are drawn from.
class ShotZoneHighlighter : public engine::Behaviour, public engine::ContactHandler {
 public:
  ShotZoneHighlighter() = default;

  // The zone asset (named like the zone record, it holds the asset).
  std::shared_ptr<CourtZoneData> CourtZone;
  // The receiving half: targets are drawn from it.
  engine::Ref<engine::Collider> courtCollider;
  // The kitchen part of the half: dink targets are drawn from it.
  engine::Ref<engine::Collider> dinkCollider;
  // The visible zone object that is fitted to the zone.
  engine::Ref<engine::Transform> zoneTransform;
  // The kitchen marker.
  engine::Ref<engine::Transform> dinkTransform;
  // Scratch values of the authoring step.
  engine::Vector3 targetScale{0};
  engine::Vector3 targetPosition{0};
  engine::Vector3 maxBound{0};
  engine::Vector3 minBound{0};
  // The zone record the authoring step writes, and its label.
  int index = 0;
  std::string shotArea;

  // Shows zone `number`: fits the zone object to it and shows the kitchen marker for zone 2 only.
  void ServiceAreaToSet(int number);
  void ScaleAndPositionZone(const ::CourtZone& courtZone, bool animated = false, float animationDuration = 0.f);
  void ScaleAndPositionZone(const engine::Vector3& scale, const engine::Vector3& position, bool animated = false,
                            float animationDuration = 0.f);
  // Authoring: stores this object's placement into the zone record at `index`.
  void Assign();

  void OnTriggerEnter(engine::Collider* other) override;

  // The zone last shown, min and max corners; false before any zone was shown.
  bool ShownZone(engine::Vector3& minCorner, engine::Vector3& maxCorner) const;

  static constexpr int kRallyZone = 2;

 private:
  bool hasShownZone_ = false;
  engine::Vector3 shownMin_{0};
  engine::Vector3 shownMax_{0};
  engine::Tween scaling_;
  engine::Tween moving_;
};
