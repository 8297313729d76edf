/*
 * Fills the result window from the shared isLuckyShotWin flag and wires its three buttons. The
 * flag has to be set before the window is enabled, because OnEnable reads it there and then to
 * choose the headline and the message. The button handlers clear the flag first, so a win does not
 * outlive the window it was shown in.
 */
#include "modes/FinalPopup.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "data/RuntimeVariables.h"
#include "services/SceneLoader.h"

namespace {
void ClearWin() {
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->isLuckyShotWin = false;
}
}  // namespace

void FinalPopup::OnEnable() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  const bool won = vars && vars->isLuckyShotWin;
  if (won) engine::Log::Info("Pass Messages");
  const std::vector<TextMessages>& list = won ? passMessages : failMessages;
  // An empty list leaves the old description in place; the headline below is set either way.
  if (!list.empty()) {
    // The index is valid only if Range leaves out its upper bound: three messages give Range(0, 3)
    // and indices 0 to 2.
    const TextMessages& drawn = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    SetDescriptionText(drawn.description_1, "");
  }
  SetStatusText(won ? kWinHeadline : kLoseHeadline);
}

void FinalPopup::Start() {
  // Added in Start, not in OnEnable, so showing the window again does not add a second set of
  // handlers.
  if (restartBtn) restartBtn->onClick.AddListener([this] { RestartBtnReference(); });
  if (moreGames) moreGames->onClick.AddListener([this] { MoreGamesReference(); });
  if (menuBtn) menuBtn->onClick.AddListener([this] { MenuBtnReference(); });
}

void FinalPopup::RestartBtnReference() {
  ClearWin();
  engine::SceneManager::LoadScene(kRoundScene);
  SceneLoader::Instance().LoadSceneAdditive(kBackdropScene, nullptr);
}

void FinalPopup::MoreGamesReference() {
  ClearWin();
  RuntimeVariables* vars = RuntimeVariables::Instance();
  const std::string link = vars && vars->globalSettings ? vars->globalSettings->GetMoreGamesLinks() : std::string();
  // A platform without a more-games page has an empty link: the button does nothing then.
  if (!link.empty()) engine::Application::OpenURL(link);
}

void FinalPopup::MenuBtnReference() {
  ClearWin();
  // The menu adds its own backdrop.
  engine::SceneManager::LoadScene(kMenuScene);
}

void FinalPopup::SetStatusText(const std::string& status) {
  if (statusTxt) statusTxt->set_text(status);
}

void FinalPopup::SetDescriptionText(const std::string& description1, const std::string& description2) {
  if (description_1) description_1->set_text(description1);
  if (description_2) description_2->set_text(description2);
}
