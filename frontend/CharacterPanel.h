#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class CardInfo;
class CardSmall;
class CustomScrollView;
class HorizontalSmallCardContainer;
class PlayerInfo;
class RowRightSide;

// The character panel: one large card per character in the carousel, optionally a strip of
// small cards, and the comparison of the owned character with the centred one. Everything is
// built anew each time the panel is shown.
class CharacterPanel : public engine::Behaviour {
 public:
  // The owned character's name.
  engine::Ref<engine::Text> playerName;
  // The comparison rows.
  engine::Ref<RowRightSide> powerScore;
  engine::Ref<RowRightSide> speedValue;
  engine::Ref<RowRightSide> staminaValue;
  engine::Ref<RowRightSide> scoreShot;
  // Asset names under "PlayerInfo/", in carousel order.
  std::vector<std::string> playerInfoNames;
  // Templates carrying a CardInfo and a CardSmall.
  std::shared_ptr<engine::Template> cardPrefab;
  engine::Ref<engine::GameObject> cardParent;
  engine::Ref<CustomScrollView> scrollView;
  std::shared_ptr<engine::Template> cardPrefabSmall;
  engine::Ref<engine::GameObject> cardParentSmall;
  // May be absent.
  engine::Ref<HorizontalSmallCardContainer> smallCardContainer;
  bool useSmallCards = false;
  std::vector<engine::Ref<CardInfo>> spawnedCards;
  std::vector<engine::Ref<CardSmall>> spawnedSmallCards;

  static constexpr const char* kInfoFolder = "PlayerInfo/";
  static constexpr const char* kAnalyticsEvent = "Character_Selection";

  // Clears the old cards and builds one per character, then centres and selects the saved one.
  void LoadAllPlayers();
  // Compares the owned character with the centred one.
  void UpdateDisplayedPlayerInfo();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Clear();
  // The player chose a character: the comparison follows at once when the carousel is at rest.
  void OnCharacterSelected(int index);
  bool loading_ = false;
};
