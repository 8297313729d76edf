#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/CoinText.h"
#include "data/CurrencyManager.h"
#include "data/DiamondText.h"
#include "data/GameDataAccessor.h"
#include "data/SaveSystem.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

class CurrencyTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Menu");
    GameObject::Create("Accessor")->AddComponent<GameDataAccessor>();
    GameDataAccessor::gameData->totalCoins = 40;
    GameDataAccessor::gameData->totalDiamonds = 3;
    manager = GameObject::Create("Currency")->AddComponent<CurrencyManager>();
    GameObject* bar = GameObject::Create("Bar");
    coinLabel = bar->AddComponent<CoinText>();
    coinLabel->coinsText = GameObject::Create("Coins", bar->transform())->AddComponent<Text>();
    diamondLabel = bar->AddComponent<DiamondText>();
    diamondLabel->diamondsText = GameObject::Create("Diamonds", bar->transform())->AddComponent<Text>();
    Step();
  }
  std::optional<GameData> Saved() {
    std::ifstream in(TempDir() / "GameData.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return SaveSystem::FromJsonText(s.str());
  }
  const std::string& CoinsShown() { return coinLabel->coinsText->text(); }
  const std::string& DiamondsShown() { return diamondLabel->diamondsText->text(); }
  Ref<CurrencyManager> manager;
  Ref<CoinText> coinLabel;
  Ref<DiamondText> diamondLabel;
};

// The labels start at the saved totals; every change is shown, kept in the record and saved.
TEST_F(CurrencyTest, ChangesAreShownStoredAndSaved) {
  EXPECT_EQ(CoinsShown(), "40");
  EXPECT_EQ(DiamondsShown(), "3");

  manager->AddCoins(1250);
  EXPECT_EQ(manager->Coins(), 1290);
  EXPECT_EQ(CoinsShown(), "1290");
  EXPECT_EQ(GameDataAccessor::gameData->totalCoins, 1290);
  EXPECT_EQ(Saved()->totalCoins, 1290);

  EXPECT_TRUE(manager->SpendDiamonds(3));
  EXPECT_EQ(DiamondsShown(), "0");
  EXPECT_EQ(Saved()->totalDiamonds, 0);

  // Huge sums stop at the largest amount rather than wrapping round.
  manager->AddCoins(std::numeric_limits<int>::max());
  EXPECT_EQ(manager->Coins(), std::numeric_limits<int>::max());
}

// Spending more than is held (or a negative amount) changes nothing, raises nothing, saves nothing.
TEST_F(CurrencyTest, SpendingTooMuchChangesNothing) {
  int raised = 0;
  manager->OnCoinsChanged.AddFunction([&](int) { ++raised; });
  const auto before = std::filesystem::last_write_time(TempDir() / "GameData.json");
  EXPECT_FALSE(manager->SpendCoins(41));
  EXPECT_FALSE(manager->SpendCoins(-5));
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(manager->Coins(), 40);
  EXPECT_EQ(CoinsShown(), "40");
  EXPECT_EQ(std::filesystem::last_write_time(TempDir() / "GameData.json"), before);
  EXPECT_EQ(Saved()->totalCoins, 0);
  EXPECT_TRUE(manager->SpendCoins(40));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(CoinsShown(), "0");
}

// A label switched off misses changes, and once back on it follows them through one listener.
TEST_F(CurrencyTest, ALabelSwitchedOffAndOnListensOnce) {
  coinLabel->gameObject()->SetActive(false);
  manager->AddCoins(2);
  EXPECT_EQ(CoinsShown(), "40");
  coinLabel->gameObject()->SetActive(true);
  coinLabel->gameObject()->SetActive(false);
  coinLabel->gameObject()->SetActive(true);
  EXPECT_EQ(manager->OnCoinsChanged.Count(), 1);
  manager->AddCoins(3);
  EXPECT_EQ(CoinsShown(), "45");
}

// A second manager in the scene gives way to the live one.
TEST_F(CurrencyTest, ASecondManagerRemovesItself) {
  Ref<CurrencyManager> copy = GameObject::Create("Copy")->AddComponent<CurrencyManager>();
  Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(CurrencyManager::Instance(), manager.get());
}

}  // namespace
