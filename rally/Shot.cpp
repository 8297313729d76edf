/*
 * Builds a launch record, either copied from an asset or derived from another record by power and
 * spin.
 */
#include "rally/Shot.h"

#include "rally/ShotTypeData.h"

Shot::Shot(const ShotTypeData& data)
    : shotType(data.typeOfShot),
      peakHeight(data.peakHeight),
      travelTime(data.travelTime),
      bounceDirection(data.bounceDirection),
      baseBounceDistance(data.baseBounceDistance),
      bounceTravelTime(data.bounceTravelTime) {}

// Power 0.5 leaves the peak unchanged (0.8 + 0.4 * 0.5 = 1), and power 1 makes it 1.2 times as
// high. Spin 1 turns a bounce direction of (0, 0, 1) into about (0.29, 0, 0.96).
Shot::Shot(const Shot& baseShot, float p, float s)
    : shotType(baseShot.shotType),
      peakHeight(baseShot.peakHeight * (kBasePeakFactor + kPeakPerPower * p)),
      travelTime(baseShot.travelTime / (1.f - kMaxPowerTimeCut * engine::math::Clamp01(p))),
      bounceDirection(engine::math::Normalized(baseShot.bounceDirection + engine::Vector3(kSpinSideways * s, 0, 0))),
      baseBounceDistance(baseShot.baseBounceDistance * p),
      bounceTravelTime(baseShot.bounceTravelTime) {}
