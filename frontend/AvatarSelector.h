#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "match/LevelRenderers.h"

// The top bar's profile block. Only the name is driven: it shows the current profile's name
// every time the block appears.
class AvatarSelector : public engine::Behaviour {
 public:
  AvatarSelector() = default;

  std::shared_ptr<LevelRenderers> avatars;
  engine::Ref<engine::Image> avatarImage;
  engine::Ref<engine::Slider> playerLevel;
  // Read-only: nothing reads edits made here.
  engine::Ref<engine::InputField> playerName;

  void OnEnable() override;
};
