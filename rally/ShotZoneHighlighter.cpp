/*
 * Fits a visible object to a court zone record and remembers that zone's corners for later
 * queries. Selecting a zone places the object at once, while the scaling methods can also be
 * called directly to animate it. In the other direction, Assign writes this object's own placement
 * back into a record, using the same centre-and-size relation.
 */
#include "rally/ShotZoneHighlighter.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "rally/TennisBall.h"

using engine::Vector3;

void ShotZoneHighlighter::ServiceAreaToSet(int number) {
  const auto* zones = CourtZone.get();
  // Checked before anything changes, so a bad number leaves the previous zone shown and
  // remembered.
  if (!zones || number < 0 || number >= static_cast<int>(zones->boundaryDetails.size())) {
    engine::Log::Warning(fmt::format("{}: there is no court zone {} to show.", name(), number));
    return;
  }
  const ::CourtZone& zone = zones->boundaryDetails[static_cast<size_t>(number)];
  ScaleAndPositionZone(zone);
  // The zone object waits hidden until a zone is first put in play.
  if (engine::Transform* shown = zoneTransform.get()) shown->gameObject()->SetActive(true);
  hasShownZone_ = true;
  // Sorted per axis, so ShownZone returns ordered corners even if the record holds them swapped.
  // They come from the record, not from the zone object's transform.
  shownMin_ = glm::min(zone.minBounds, zone.maxBounds);
  shownMax_ = glm::max(zone.minBounds, zone.maxBounds);
  if (dinkCollider)
    if (engine::Transform* marker = dinkTransform.get()) marker->gameObject()->SetActive(number == kRallyZone);
}

bool ShotZoneHighlighter::ShownZone(engine::Vector3& minCorner, engine::Vector3& maxCorner) const {
  if (!hasShownZone_) return false;
  minCorner = shownMin_;
  maxCorner = shownMax_;
  return true;
}

void ShotZoneHighlighter::ScaleAndPositionZone(const ::CourtZone& zone, bool animated, float duration) {
  // Corners (-3, 0, 0) and (3, 0, 6) give size (6, 0, 6) and centre (0, 0, 3).
  const Vector3 size = zone.maxBounds - zone.minBounds;
  const Vector3 centre = (zone.maxBounds + zone.minBounds) * 0.5f;
  ScaleAndPositionZone(size, centre, animated, duration);
}

void ShotZoneHighlighter::ScaleAndPositionZone(const Vector3& scale, const Vector3& position, bool animated,
                                               float duration) {
  engine::Transform* zone = zoneTransform.get();
  if (!zone) return;
  // A tween still running from an earlier fit would keep writing its old target over the new one,
  // so both end before either path below.
  scaling_.Kill();
  moving_.Kill();
  if (animated && duration > 0.f) {
    scaling_ = engine::Tweens::ScaleLocal(zone, scale, duration).SetEase(engine::Ease::InOutSine);
    moving_ = engine::Tweens::Move(zone, position, duration).SetEase(engine::Ease::InOutSine);
    return;
  }
  zone->set_localScale(scale);
  zone->set_position(position);
}

void ShotZoneHighlighter::Assign() {
  targetScale = transform()->localScale();
  targetPosition = transform()->position();
  // Half the scale lies on each side of the position: position 2 and scale 4 on an axis give 0 to
  // 4. These scratch values are refreshed even when the index check below fails.
  minBound = targetPosition - targetScale * 0.5f;
  maxBound = targetPosition + targetScale * 0.5f;
  if (!CourtZone || index < 0 || index >= static_cast<int>(CourtZone->boundaryDetails.size())) {
    engine::Log::Warning(fmt::format("{}: there is no court zone {} to store into.", name(), index));
    return;
  }
  // A reference into the shared asset, so everything holding that asset sees the new bounds.
  auto& zone = CourtZone->boundaryDetails[static_cast<size_t>(index)];
  zone.shotArea = shotArea;
  zone.minBounds = minBound;
  zone.maxBounds = maxBound;
}

void ShotZoneHighlighter::OnTriggerEnter(engine::Collider* other) {
  // It looks for a ball and leaves it at that.
  if (other) (void)other->GetComponent<TennisBall>();
}
