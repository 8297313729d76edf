/*
 * Fills the leaderboard panel from the score store and closes it again. Each time the panel is
 * enabled it finds the store, subscribes to its two events and asks for ten entries; the answer
 * comes back through UpdateLeaderboardUI or OnError. A delivery rebuilds the rows from nothing
 * rather than updating them. The subscriptions outlast a close and end in OnDestroy.
 */
#include "frontend/FirebaseLeaderBoardUIManager.h"

#include <fmt/format.h>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutElement.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/ProfileRow.h"

void FirebaseLeaderBoardUIManager::Start() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseBtnReference(); });
}

void FirebaseLeaderBoardUIManager::OnEnable() {
  leaderboardManager = engine::FindObjectOfType<FirebaseLeaderBoardManager>();
  FirebaseLeaderBoardManager* store = leaderboardManager.get();
  if (!store) {
    engine::Log::Error("[LeaderboardUIManager] No leaderboard store in the scene; the board stays empty.");
    return;
  }
  // Once however often the panel opens.
  store->OnLeaderboardLoaded.Remove(this, &FirebaseLeaderBoardUIManager::UpdateLeaderboardUI);
  store->OnLeaderboardLoaded.Add(this, &FirebaseLeaderBoardUIManager::UpdateLeaderboardUI);
  store->OnError.Remove(this, &FirebaseLeaderBoardUIManager::OnError);
  store->OnError.Add(this, &FirebaseLeaderBoardUIManager::OnError);
  // The request goes out after both subscriptions, so an answer raised during the call itself
  // still reaches the handlers.
  ShowLeaderboard();
}

// Closing only deactivates the object, so the store keeps both handlers while the panel is hidden;
// they must be gone before this object is.
void FirebaseLeaderBoardUIManager::OnDestroy() {
  if (FirebaseLeaderBoardManager* store = leaderboardManager.get()) {
    store->OnLeaderboardLoaded.Remove(this, &FirebaseLeaderBoardUIManager::UpdateLeaderboardUI);
    store->OnError.Remove(this, &FirebaseLeaderBoardUIManager::OnError);
  }
}

void FirebaseLeaderBoardUIManager::ShowLeaderboard() {
  if (FirebaseLeaderBoardManager* store = leaderboardManager.get()) store->LoadLeaderboard(10);
}

void FirebaseLeaderBoardUIManager::UpdateLeaderboardUI(const std::vector<LeaderboardEntry>& entries) {
  engine::Log::Info(fmt::format("[LeaderboardUIManager] Received {} leaderboard entries", entries.size()));
  for (auto& row : instantiatedRows)
    if (engine::GameObject* go = row.get()) {
      // Out of the layout at once; the object itself goes at the end of the frame.
      go->SetActive(false);
      engine::Destroy(go);
    }
  // The list is emptied before the checks below can return, so no reference to a destroyed row
  // waits for the next delivery.
  instantiatedRows.clear();
  engine::Transform* content = leaderboardContent.get();
  if (!content || !leaderboardRowPrefab) {
    engine::Log::Error("[LeaderboardUIManager] The board has no content or no row template.");
    return;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::GameObject* made = engine::Instantiate(leaderboardRowPrefab, content);
    if (!made) continue;
    instantiatedRows.emplace_back(made);
    // A template without a LayoutElement gets one here, so that the row has somewhere to keep its
    // fixed height.
    auto* layout = made->GetComponent<engine::LayoutElement>();
    if (!layout) layout = made->AddComponent<engine::LayoutElement>();
    layout->preferredHeight = kRowHeight;
    // The rank is the position in the delivered list: entry 0 shows as "1". A row without a
    // ProfileRow keeps its template text but is still cleared next time.
    if (ProfileRow* row = made->GetComponent<ProfileRow>())
      row->AssignText(std::to_string(i + 1), entries[i].playerName, std::to_string(entries[i].score));
  }
  engine::Log::Info(fmt::format("[LeaderboardUIManager] Updated UI with {} leaderboard entries", entries.size()));
}

void FirebaseLeaderBoardUIManager::OnError(const std::string& message) {
  engine::Log::Error("[LeaderboardUIManager] Error: " + message);
}

void FirebaseLeaderBoardUIManager::CloseBtnReference() {
  // When the main menu is already the current panel, ShowPanel returns at once and this amounts to
  // the click sound.
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->ShowMainMenu();
  gameObject()->SetActive(false);
}

#ifndef PICKLEBALL_RELEASE_BUILD
void FirebaseLeaderBoardUIManager::SubmitUserData() {
  if (FirebaseLeaderBoardManager* store = leaderboardManager.get())
    store->SubmitScore("TestPlayer", 51200, FirebaseLeaderBoardManager::DeviceId());
}
#endif
