#pragma once
#include <memory>

#include "data/PlayerInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A small character card of the strip: name, power and portrait.
class CardSmall : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Text> playerPower;
  engine::Ref<engine::Image> characterImg;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void SetCardInfo(const std::shared_ptr<PlayerInfo>& info);
  // The card's alpha group, added to the card when it has none.
  engine::CanvasGroup* GetCanvasGroup();
};
