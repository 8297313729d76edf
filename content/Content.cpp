/*
 * Registers the game's content in one call: RegisterAll names the physics layers, sets which of
 * them collide, then runs the registration function of each part of the game, from sounds and
 * templates to scenes. It keeps no record of having run, so a second call repeats every step and
 * each function it calls has to bear that.
 */
#include "content/Content.h"

#include <string>

#include "content/InputBindings.h"
#include "content/LuckyShot.h"
#include "content/Opponent.h"
#include "content/Match.h"
#include "content/Players.h"
#include "content/Rally.h"
#include "content/sounds/GameSounds.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "match/AnimatorEventBus.h"

namespace content {

void RegisterStartupScene();
void RegisterEnvScene();
void RegisterMatchCameraRig();
void RegisterHudTemplate();
void RegisterMatchCanvasTemplate();
void RegisterControlGuideTemplates();
void RegisterPortraitSprites();
void RegisterStadiumTemplates();
#ifndef PICKLEBALL_RELEASE_BUILD
void RegisterAdsTestScene();
#endif

namespace {
void RegisterLayers() {
  using engine::LayerMask;
  LayerMask::SetLayerName(layers::Court, "Court");
  LayerMask::SetLayerName(layers::Ground, "Ground");
  LayerMask::SetLayerName(layers::Wall, "Wall");
  LayerMask::SetLayerName(layers::Ball, "Ball");
  LayerMask::SetLayerName(layers::HitZone, "HitZone");
  LayerMask::SetLayerName(layers::Character, "Character");
  LayerMask::SetLayerName(layers::Zone, "Zone");
  // Layer numbers count from 16 but names from 1: layer 16 is "Character_1" and layer 23 is
  // "Character_8".
  for (int i = 0; i < layers::CharacterPreviewCount; ++i)
    LayerMask::SetLayerName(layers::FirstCharacterPreview + i, "Character_" + std::to_string(i + 1));
}

// Who touches whom: the ball never pushes a character, hit zones and target zones only see the
// ball, characters stand on the court and stop at walls.
void RegisterCollisionMatrix() {
  using engine::Physics;
  // Goes through all 32 layers and skips only the ball's, so the pairs HitZone-Ball and Zone-Ball
  // keep their setting. Zones are also cut off from each other and from themselves: at other = 12
  // the pairs 12-12 and 14-12 go.
  for (int other = 0; other < 32; ++other) {
    if (other != layers::Ball) {
      Physics::IgnoreLayerCollision(layers::HitZone, other);
      Physics::IgnoreLayerCollision(layers::Zone, other);
    }
  }
  Physics::IgnoreLayerCollision(layers::Ball, layers::Character);
}
}  // namespace

void RegisterAll() {
  RegisterLayers();
  AnimationEvent::RegisterBehaviours();
  RegisterCollisionMatrix();
  RegisterSounds();
  RegisterStartupScene();
  RegisterRallyTemplates();
  RegisterCharacterBodies();
  RegisterPlayerTemplates();
  RegisterPlayerLabScene();
  RegisterOpponentTemplates();
  RegisterOpponentNavBake();
  RegisterOpponentLabScene();
  RegisterBallLabScene();
  RegisterInputBindings();
  RegisterEnvScene();
  RegisterMatchCameraRig();
  RegisterHudTemplate();
  RegisterMatchCanvasTemplate();
  RegisterControlGuideTemplates();
  RegisterPortraitSprites();
  RegisterResultPanelTemplates();
  RegisterCutsceneTemplates();
  RegisterGamePlayScene();
  RegisterLuckyShotScene();
  RegisterUIScene();
  RegisterStadiumTemplates();
#ifndef PICKLEBALL_RELEASE_BUILD
  // Under the same condition as the declaration above, so a release build refers to the ads screen
  // in neither place.
  RegisterAdsTestScene();
#endif
}

}  // namespace content
