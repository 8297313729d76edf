// Each character's portrait as a sprite of its own ("Avatars/Portrait_<index>"), for the
// character assets that name one picture rather than the whole list.
#include <fmt/format.h>

#include "content/art/Avatars.h"
#include "content/templates/Templates.h"
#include "engine/assets/Resources.h"

namespace content {

void RegisterPortraitSprites() {
  for (int i = 0; i < art::kCharacterCount; ++i)
    engine::Resources::Register<engine::Sprite>(fmt::format("Avatars/Portrait_{}", i), [i] {
      auto all = engine::Resources::Load<LevelRenderers>(templates::kAvatarSprites);
      return all ? all->At(i) : nullptr;
    });
}

}  // namespace content
