#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "services/FirebaseLeaderBoardManager.h"

// The menu's leaderboard: the top ten as table rows, refreshed every time the panel opens.
// Names are drawn as plain text, so a name can never style or break the table.
class FirebaseLeaderBoardUIManager : public engine::Behaviour {
 public:
  FirebaseLeaderBoardUIManager() = default;

  // The row template: its root carries a ProfileRow.
  std::shared_ptr<engine::Template> leaderboardRowPrefab;
  engine::Ref<engine::Transform> leaderboardContent;
  // Looked up at every show.
  engine::Ref<FirebaseLeaderBoardManager> leaderboardManager;
  engine::Ref<engine::Button> closeBtn;
  std::vector<engine::Ref<engine::GameObject>> instantiatedRows;

  static constexpr float kRowHeight = 64.f;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void ShowLeaderboard();
  void UpdateLeaderboardUI(const std::vector<LeaderboardEntry>& entries);
  void OnError(const std::string& message);
  void CloseBtnReference();
#ifndef PICKLEBALL_RELEASE_BUILD
  // A developer's hook: puts a made-up score for this install on the board.
  void SubmitUserData();
#endif
};
