/*
 * Drives the menus by polling: each frame Update deals with an ad first, then with the menu while
 * a GlobalUIManager exists, and otherwise with the match's result panel. ActOnPanel runs once per
 * panel visit, after a look time counted from the frame the panel was first seen. Flags set during
 * the match and on the ladder are kept in the bot, so the next menu frame can count the round trip
 * and tell whether a tournament was lost. For the ad and result timers, a negative timestamp means
 * not started.
 */
#include "tools/MenuAutopilot.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/LevelBtns.h"
#include "data/RuntimeVariables.h"
#include "match/UIManager.h"
#include "modes/TournamentSystem.h"
#include "match/WinPanel.h"
#include "services/LocalAdNetwork.h"

MenuAutopilot* MenuAutopilot::Create() {
  engine::GameObject* go = engine::GameObject::Create("MenuAutopilot");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<MenuAutopilot>();
}

bool MenuAutopilot::inMenu() const { return GlobalUIManager::Instance() != nullptr; }

// Only the first selectable with this name in Subtree order is tried, and the answer is whatever
// the UI press returns; a null root gives false without a search.
bool MenuAutopilot::PressNamed(engine::GameObject* root, const std::string& name) {
  if (!root) return false;
  for (engine::GameObject* go : root->Subtree(false))
    if (go->name() == name && go->GetComponent<engine::Selectable>())
      return engine::Run::Get<engine::UISystem>().Press(go);
  return false;
}

void MenuAutopilot::Update() {
  // Unscaled time keeps the look timers running even when the game's time scale is zero.
  const float now = engine::Time::unscaledTime();
  // An ad covers the screen and takes the taps: nothing under it can be pressed until it is closed.
  if (auto* ads = engine::Run::Find<LocalAdNetwork>(); ads && ads->showing()) {
    if (ads->secondsLeft() > 0) return;
    // The look time starts once the countdown is at zero. seenAt_ is untouched meanwhile, so a
    // panel already waiting under the ad may be acted on as soon as the ad is gone.
    if (adEndedAt_ < 0) adEndedAt_ = now;
    if (now - adEndedAt_ >= lookTime) {
      adEndedAt_ = -1.f;
      ads->Close();
    }
    return;
  }
  adEndedAt_ = -1.f;
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) {
    if (inMatch_) {
      inMatch_ = false;
      ++roundTrips_;
      RuntimeVariables* vars = RuntimeVariables::Instance();
      // ladderRound_ still holds tourn_Round as read on the ladder: with 2 there, the loss is
      // reported in round 3.
      if (inTournament_ && !(vars && vars->isTournament)) {
        std::printf("tournament: lost in round %d\n", ladderRound_ + 1);
        inTournament_ = false;
        tournamentOver_ = true;
      }
    }
    if (ui->currentPanel != seen_) {
      seen_ = ui->currentPanel;
      seenAt_ = now;
      acted_ = false;
    }
    float look = seen_ == PanelType::ModeSelection ? modeLookTime : lookTime;
    if (seen_ == PanelType::TournmentSelection)
      if (engine::GameObject* ladder = ui->Panel(seen_))
        if (auto* system = ladder->GetComponent<TournamentSystem>(); system && system->isChampion()) look = championLookTime;
    // acted_ is set before the press and the outcome is not checked, so a press that fails is not
    // retried while the same panel stays current.
    if (!acted_ && now - seenAt_ >= look) {
      acted_ = true;
      ActOnPanel(seen_, ui->Panel(seen_));
    }
    return;
  }
  seen_ = PanelType::None;
  UIManager* match = UIManager::Instance();
  if (!match) return;
  inMatch_ = true;
  engine::Component* result = nullptr;
  for (engine::Component* panel : {match->winPanel.get(), match->losePanel.get()})
    if (panel && panel->gameObject()->activeInHierarchy()) result = panel;
  if (!result) {
    resultAt_ = -1.f;
    return;
  }
  // No flag marks Continue as pressed: after the look time it is pressed every frame while the
  // panel stays up and the button interactable.
  if (resultAt_ < 0) resultAt_ = now;
  if (now - resultAt_ < resultLookTime) return;
  if (auto* win = dynamic_cast<WinPanel*>(result); win && win->continueBtn && win->continueBtn->IsInteractable())
    engine::Run::Get<engine::UISystem>().Press(win->continueBtn.get());
}

void MenuAutopilot::ActOnPanel(PanelType panel, engine::GameObject* root) {
  switch (panel) {
    case PanelType::MainMenu:
      PressNamed(root, "PlayButton");
      return;
    case PanelType::ModeSelection:
      PressNamed(root, playTournament ? "TournamentButton" : "CareerButton");
      return;
    case PanelType::TournmentSelection: {
      auto* ladder = root ? root->GetComponent<TournamentSystem>() : nullptr;
      RuntimeVariables* vars = RuntimeVariables::Instance();
      ladderRound_ = vars ? vars->tourn_Round : 0;
      // The champion check comes before Play, which would otherwise mark the tournament as running
      // again.
      if (ladder && ladder->isChampion()) {
        std::printf("tournament: champion after round %d\n", ladderRound_);
        inTournament_ = false;
        tournamentOver_ = true;
        if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->GoBack();
        return;
      }
      if (ladderRound_ > 0) std::printf("tournament: round %d won\n", ladderRound_);
      inTournament_ = true;
      PressNamed(root, "PlayButton");
      return;
    }
    case PanelType::LevelSelection: {
      // The highlighted level is the furthest one open.
      for (LevelBtns* level : root->GetComponentsInChildren<LevelBtns>())
        if (level->highLighter && level->highLighter->activeSelf()) {
          engine::Run::Get<engine::UISystem>().Press(level->gameObject());
          return;
        }
      engine::Log::Warning("Autoplay: no level is open to play.");
      return;
    }
    case PanelType::VsWindow:
      return;
    case PanelType::NameChanger:
      if (auto* field = root ? root->GetComponentInChildren<engine::InputField>() : nullptr) field->set_text(playerName);
      // The name goes in before SAVE is pressed; without a button captioned so, the panel is left
      // through BackButton.
      for (engine::Button* b : root ? root->GetComponentsInChildren<engine::Button>() : std::vector<engine::Button*>{})
        if (auto* caption = b->GetComponentInChildren<engine::Text>(); caption && caption->text() == "SAVE") {
          engine::Run::Get<engine::UISystem>().Press(b);
          return;
        }
      PressNamed(root, "BackButton");
      return;
    default:
      // Anything else is left the way a player would leave it.
      if (!PressNamed(root, "BackButton"))
        if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->GoBack();
      return;
  }
}
