#include "content/Content.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace content {

void RegisterStartupScene();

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
  for (int i = 0; i < layers::CharacterPreviewCount; ++i)
    LayerMask::SetLayerName(layers::FirstCharacterPreview + i, "Character_" + std::to_string(i + 1));
}
}  // namespace

void RegisterAll() {
  RegisterLayers();
  RegisterStartupScene();
}

}  // namespace content
