#pragma once

class AiAim;
namespace engine {
class GameObject;
class NavMeshSurface;
class Transform;
}  // namespace engine

// The computer opponent's editor data: its template, the scene's aim marker and the
// walkable ground its navigation mesh is baked from.
namespace content {

inline constexpr const char* kOpponentTemplate = "Players/AiPlayer";
// The aim marker's tuning.
inline constexpr const char* kAiAimAsset = "Opponent/AiAim";

// The opponent's half and its run-off, kept off the net: x [-8, 8], z [0.3, 10].
engine::NavMeshSurface* BuildOpponentNavSurface(engine::Transform* parent = nullptr);
// The scene's opponent aim marker, hidden until the opponent's first shot.
AiAim* BuildAiAim(engine::Transform* parent = nullptr);

void RegisterOpponentTemplates();
// The opponent's ground baked ahead of time (taken by a bake of the very same ground).
void RegisterOpponentNavBake();
// "OpponentLab": points between the opponent and a scripted player, each point's events printed.
void RegisterOpponentLabScene();

}  // namespace content
