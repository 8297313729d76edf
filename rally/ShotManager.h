#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "rally/BaseState.h"
#include "rally/ShotType.h"
#include "rally/ShotTypeData.h"

class BallCarrier;
class HitterBase;
class TennisBall;

// The scene's shot service: the registry of shot data, the point's ball, shot launches and the
// random shot choice of the opponent and the ball machine.
class ShotManager : public engine::Behaviour {
 public:
  ShotManager() = default;

  std::shared_ptr<engine::Template> ballPrefab;
  float powerMultiplier = 1.f;
  float spinMultiplier = 1.f;
  engine::Ref<TennisBall> currentBall;
  // Type to asset, in the order the types were added.
  std::vector<std::pair<ShotType, std::shared_ptr<ShotTypeData>>> shotTypeMap;
  std::vector<std::shared_ptr<ShotTypeData>> availableShotTypes;

  // Launches the current ball with the scaled shot of that type. Returns the ball, or none when
  // the type is not registered (nothing is launched then).
  TennisBall* ExecuteShot(ShotType shotType, const engine::Vector3& startPosition, const engine::Vector3& targetPosition,
                          float powerFactor = 1.f, float spinFactor = 0.f, HitterBase* hitter = nullptr);
  // The same for a given ball: a hitter launches the ball it detected, which need not be the
  // current one (the ball machine makes its next, still hidden ball current early).
  TennisBall* ExecuteShot(TennisBall* ball, ShotType shotType, const engine::Vector3& startPosition,
                          const engine::Vector3& targetPosition, float powerFactor = 1.f, float spinFactor = 0.f,
                          HitterBase* hitter = nullptr);
  std::shared_ptr<ShotTypeData> GetShotData(ShotType type) const;
  // A registered type at random; the first registered one while the ball is in the kitchen.
  ShotType GetRandomShotType() const;
  // Replaces the ball by a new one in the server's hand.
  TennisBall* InstantiateBall(PlayerType currentServer, BallCarrier* player, BallCarrier* aiPlayer);
  TennisBall* GetCurrentBall() const;
  void ResetAllCondition(float defaultPowerMultiplier, float defaultSpinMultiplier);
  // Every serve is Flat and the four shot buttons play Flat, Dink, Slice and DropOrLob: a match
  // can't be played without them. Logs which are missing.
  bool HasMatchShotTypes() const;

  void Awake() override;

 private:
  void BuildRegistry(const char* duplicateWarning);
};
