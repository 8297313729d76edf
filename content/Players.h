#pragma once

#include "engine/core/Math.h"

class Player;
class ShotZoneHighlighter;

// The human player's editor data: its template, the character bodies and the hit effect.
namespace content {

inline constexpr const char* kPlayerTemplate = "Players/Player";
inline constexpr const char* kHitEffectTemplate = "Players/HitEffect";
// "Characters/Character_" + index: the body model of each character, all on one skeleton.
inline constexpr const char* kCharacterBodyPrefix = "Characters/Character_";
inline constexpr const char* kFigureAvatar = "Avatars/Figure";
inline constexpr const char* kBodyRootName = "Body";
inline constexpr int kCharacterCount = 8;

// The player's tuning that differs from the code's defaults: the dinking slide stays within
// half a metre of the sidelines.
inline constexpr float kDinkSlideLimit = 3.5f;

// Makes the player from its template with its moving character at a spot, facing the net, aiming
// into the given target area.
Player* SpawnPlayer(const engine::Vector3& spot, ShotZoneHighlighter* targetArea);

void RegisterPlayerTemplates();
void RegisterCharacterBodies();
// "PlayerLab": the player alone on the court, serving and returning fed balls.
void RegisterPlayerLabScene();

}  // namespace content
