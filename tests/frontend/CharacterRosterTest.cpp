#include <set>
#include <string>

#include "data/MeshWithAvatar.h"
#include "data/PlayerInfo.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

using CharacterRosterTest = RunTest;

// The match builds character i's body from the character list, the cards and the result panel
// show "PlayerInfo/Player_<i>": the two must agree for every character the list offers.
TEST_F(CharacterRosterTest, EveryCharacterOfTheListHasItsOwnCardData) {
  auto list = Resources::Load<MeshWithAvatar>("MeshWithAvatar");
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->playerAvatarAndMeshList.size(), 5u);
  std::set<std::string> names;
  std::set<const Sprite*> portraits;
  for (std::size_t i = 0; i < list->playerAvatarAndMeshList.size(); ++i) {
    SCOPED_TRACE(i);
    auto info = Resources::Load<PlayerInfo>("PlayerInfo/Player_" + std::to_string(i));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->playerName.empty());
    names.insert(info->playerName);
    EXPECT_EQ(info->playerObject, list->playerAvatarAndMeshList[i].playerMesh);
    ASSERT_NE(info->playerAvatar, nullptr);
    portraits.insert(info->playerAvatar.get());
    EXPECT_GE(info->playerRating, 1.f);
    EXPECT_LE(info->playerRating, 5.f);
    // The comparison divides by the owned value, and every bar runs from 0 to 100.
    for (float stat : {static_cast<float>(info->powerScore), info->speedValue, info->staminaValue, info->scoreShot}) {
      EXPECT_GT(stat, 0.f);
      EXPECT_LE(stat, 100.f);
    }
  }
  EXPECT_EQ(names.size(), list->playerAvatarAndMeshList.size());
  EXPECT_EQ(portraits.size(), list->playerAvatarAndMeshList.size());
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

}  // namespace
