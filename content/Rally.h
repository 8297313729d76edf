#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class AimMovement;
class ColliderDetector;
class DinkingManager;
class ShotManager;
class ShotTypeData;
class ShotZoneHighlighter;
namespace engine {
class GameObject;
class Transform;
}

// The rally's editor data: the court's collision geometry, the ball template and the shot types.
namespace content {

inline constexpr const char* kBallTemplate = "Rally/Ball";
inline constexpr const char* kAimMarkerTemplate = "Rally/AimMarker";
inline constexpr const char* kServiceSpots = "ServiceData/Match";
inline constexpr const char* kPlayerTargetZones = "CourtZones/PlayerTargets";
inline constexpr const char* kOpponentTargetZones = "CourtZones/OpponentTargets";
// Shot type assets, in registry order: Dink first (played while the ball is in the kitchen).
inline constexpr const char* kShotTypeAssets[] = {"ShotTypes/Dink", "ShotTypes/Flat", "ShotTypes/TopSpin",
                                                  "ShotTypes/Slice", "ShotTypes/DropOrLob"};

// The court surface, the ground around it, the net and the fences of the match scene.
engine::GameObject* BuildCourtColliders();
// The shipped shot type assets that loaded, in registry order.
std::vector<std::shared_ptr<ShotTypeData>> ShotTypeAssets();
// A ShotManager object with the ball template and the shipped shot types.
ShotManager* BuildShotManager();

// The kitchen referee with its six-point kitchen, on from the scene's start, and the kitchen marker.
DinkingManager* BuildKitchenReferee();
// The target half the player aims into (z > 0), and the one the opponent aims into (z < 0).
ShotZoneHighlighter* BuildPlayerTargetArea();
ShotZoneHighlighter* BuildOpponentTargetArea();

// A character's hit zone under its moving object: a trigger sphere that hears only the ball.
ColliderDetector* BuildHitZone(engine::Transform* mover, const engine::Vector3& centre, float radius);

void RegisterRallyTemplates();
void RegisterBallLabScene();

}  // namespace content
