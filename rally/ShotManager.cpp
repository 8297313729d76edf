/*
 * Keeps the registry of shot types and the rally's current ball, and launches shots from them. A
 * launch looks up the type's data, scales it by the manager's multipliers and the hit's own
 * factors, and hands the result to the ball. Lookups find nothing until Awake or ResetAllCondition
 * has filled the registry. Making a new ball or resetting destroys the current one.
 */
#include "rally/ShotManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "rally/BallCarrier.h"
#include "rally/DinkingManager.h"
#include "rally/HitterBase.h"
#include "rally/MatchConductor.h"
#include "rally/Shot.h"
#include "rally/TennisBall.h"

void ShotManager::Awake() {
  // A registry that is already filled is kept; building over it would report each of its types as
  // a duplicate.
  if (shotTypeMap.empty()) BuildRegistry("Duplicate shot type found: {0}");
}

void ShotManager::BuildRegistry(const char* duplicateWarning) {
  for (const auto& data : availableShotTypes) {
    if (!data) continue;
    // The lookup runs against the registry as it grows, so the first asset of a type wins and
    // later ones are only reported.
    if (GetShotData(data->typeOfShot)) {
      engine::Log::Warning(fmt::format(fmt::runtime(duplicateWarning), ToString(data->typeOfShot)));
      continue;
    }
    // List order is preserved, and GetRandomShotType depends on it when it takes the front entry.
    shotTypeMap.emplace_back(data->typeOfShot, data);
  }
}

std::shared_ptr<ShotTypeData> ShotManager::GetShotData(ShotType type) const {
  for (const auto& [t, data] : shotTypeMap)
    if (t == type) return data;
  return nullptr;
}

TennisBall* ShotManager::ExecuteShot(ShotType shotType, const engine::Vector3& startPosition,
                                     const engine::Vector3& targetPosition, float powerFactor, float spinFactor,
                                     HitterBase* hitter) {
  return ExecuteShot(currentBall.get(), shotType, startPosition, targetPosition, powerFactor, spinFactor, hitter);
}

TennisBall* ShotManager::ExecuteShot(TennisBall* ball, ShotType shotType, const engine::Vector3& startPosition,
                                     const engine::Vector3& targetPosition, float powerFactor, float spinFactor,
                                     HitterBase* hitter) {
  auto data = GetShotData(shotType);
  if (!data) {
    engine::Log::Error(fmt::format("Shot type {0} not found in available shots!", ToString(shotType)));
    return nullptr;
  }
  if (!ball) {
    engine::Log::Error(fmt::format("ShotManager has no ball to launch the {} shot.", ToString(shotType)));
    return nullptr;
  }
  const Shot base(*data);
  // The factors multiply: a manager multiplier of 1.5 and a hit factor of 1 give power 1.5.
  const Shot shot(base, powerMultiplier * powerFactor, spinMultiplier * spinFactor);
  // The shot lives on this stack frame, so the pointer is valid only during the call. A refused
  // hit is only warned about and the ball is still returned, so a non-null result does not prove a
  // launch.
  if (!ball->Hit(&shot, startPosition, targetPosition, hitter))
    engine::Log::Warning(fmt::format("The {} shot was not launched: the ball cannot be hit now.", ToString(shotType)));
  return ball;
}

ShotType ShotManager::GetRandomShotType() const {
  // Both the front entry and the random draw below need at least one type.
  if (shotTypeMap.empty()) {
    engine::Log::Warning("No shot types available in ShotManager!");
    return ShotType::Flat;
  }
  if (auto* conductor = MatchConductor::Instance())
    if (auto* referee = conductor->dinkManager())
      if (referee->isInKitchen) return shotTypeMap.front().first;
  const int count = static_cast<int>(shotTypeMap.size());
  return shotTypeMap[static_cast<size_t>(engine::Random::Range(0, count))].first;
}

TennisBall* ShotManager::InstantiateBall(PlayerType currentServer, BallCarrier* player, BallCarrier* aiPlayer) {
  // The old ball goes before the template is checked, so a failure below leaves no current ball
  // instead of a stale one.
  if (TennisBall* old = currentBall.get()) engine::Destroy(old->gameObject());
  currentBall.reset();
  if (!ballPrefab) {
    engine::Log::Error("ShotManager has no ball template; no ball is made.");
    return nullptr;
  }
  engine::GameObject* made = engine::Instantiate(*ballPrefab);
  TennisBall* ball = made ? made->GetComponent<TennisBall>() : nullptr;
  if (!ball) {
    engine::Log::Error("The ball template has no TennisBall; no ball is made.");
    // An object without the ball component would otherwise stay in the scene with nothing tracking
    // it.
    if (made) engine::Destroy(made);
    return nullptr;
  }
  currentBall = ball;
  const bool ai = currentServer == PlayerType::AI;
  BallCarrier* server = ai ? aiPlayer : player;
  engine::Transform* hand = server ? server->BallHand() : nullptr;
  // The ball already exists and is current at this point, so it is returned, but neither carrier
  // is told of it.
  if (!hand) {
    engine::Log::Error(std::string("Ball hand transform not found for ") + (ai ? "AI" : "Player"));
    return ball;
  }
  if (player) player->SetCloneBall(ball);
  if (aiPlayer) aiPlayer->SetCloneBall(ball);
  // Parented first, because the local position and rotation set next are relative to the hand;
  // zero and identity put the ball exactly on it.
  ball->transform()->SetParent(hand, false);
  ball->transform()->set_localPosition(engine::Vector3(0));
  ball->transform()->set_localRotation(engine::math::Identity);
  return ball;
}

TennisBall* ShotManager::GetCurrentBall() const { return currentBall.get(); }

void ShotManager::ResetAllCondition(float defaultPowerMultiplier, float defaultSpinMultiplier) {
  if (TennisBall* ball = currentBall.get()) engine::Destroy(ball->gameObject());
  currentBall.reset();
  // Emptied before the rebuild so that the current contents of availableShotTypes take effect and
  // are not mistaken for duplicates.
  shotTypeMap.clear();
  BuildRegistry("Duplicate shot type found during reset: {0}");
  powerMultiplier = defaultPowerMultiplier;
  spinMultiplier = defaultSpinMultiplier;
}

bool ShotManager::HasMatchShotTypes() const {
  std::string missing;
  // Gathers the missing types before reporting, so one error names them together, separated by
  // commas.
  for (ShotType t : {ShotType::Flat, ShotType::Dink, ShotType::Slice, ShotType::DropOrLob})
    if (!GetShotData(t)) missing += std::string(missing.empty() ? "" : ", ") + ToString(t);
  if (missing.empty()) return true;
  engine::Log::Error("Shot types missing from ShotManager: " + missing + ". A match can't be played without them.");
  return false;
}
