#pragma once
#include <memory>
#include <vector>

class ShotManager;
class ShotTypeData;
namespace engine {
class GameObject;
}

// The rally's editor data: the court's collision geometry, the ball template and the shot types.
namespace content {

inline constexpr const char* kBallTemplate = "Rally/Ball";
// Shot type assets, in registry order: Dink first (played while the ball is in the kitchen).
inline constexpr const char* kShotTypeAssets[] = {"ShotTypes/Dink", "ShotTypes/Flat", "ShotTypes/TopSpin",
                                                  "ShotTypes/Slice", "ShotTypes/DropOrLob"};

// The court surface, the ground around it, the net and the fences of the match scene.
engine::GameObject* BuildCourtColliders();
// The shipped shot type assets that loaded, in registry order.
std::vector<std::shared_ptr<ShotTypeData>> ShotTypeAssets();
// A ShotManager object with the ball template and the shipped shot types.
ShotManager* BuildShotManager();

void RegisterRallyTemplates();
void RegisterBallLabScene();

}  // namespace content
