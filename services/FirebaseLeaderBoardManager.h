#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/LeaderboardDatabase.h"

// One player's record on the global leaderboard.
struct LeaderboardEntry {
  std::string playerName;
  std::int32_t score = 0;
  std::string playerId;
  std::int64_t timestamp = 0;  // Unix seconds, UTC

  LeaderboardEntry() = default;
  // Stamps the time now.
  LeaderboardEntry(std::string name, std::int32_t score, std::string id);
};

// Names and scores the board takes and shows.
inline constexpr int kLeaderboardNameMaxCodePoints = 24;
inline constexpr std::int32_t kLeaderboardMaxScore = 10'000'000;
// Empty when the name may stand on the board (valid UTF-8, 1 to 24 code points, no control
// characters), else why not.
std::string LeaderboardNameProblem(const std::string& name);
// One stored record (a node of the board) as the board shows it; empty, with the reason, when
// it cannot be shown. The database's rows are outside input: any node must be read or refused.
std::optional<LeaderboardEntry> ReadLeaderboardEntry(const nlohmann::json& node, std::string& why);
// A short, stable stand-in for an id in log lines: ids are never logged in the clear.
std::string LeaderboardIdForLog(const std::string& id);

// The game's access to the global leaderboard: one record per player, the best scores, a
// player's rank, the board kept to maxEntries. Results arrive on the main thread through the
// three events, each raised only when it has listeners; a result for a store that is gone is
// dropped.
class FirebaseLeaderBoardManager : public engine::Behaviour {
 public:
  FirebaseLeaderBoardManager() = default;

  // The newest one woken, while it lives.
  static FirebaseLeaderBoardManager* instance();

  std::string leaderboardName = "GlobalLeaderboard";
  int maxEntries = 100;
  std::shared_ptr<LeaderboardDatabase> databaseReference;

  engine::Event<const std::vector<LeaderboardEntry>&> OnLeaderboardLoaded;
  engine::Event<bool> OnScoreSubmitted;
  engine::Event<const std::string&> OnError;

  // The scene's store opens its database at its first frame.
  bool initializeOnStart = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Opens the run's database (or the one a test hands over).
  void InitializeDatabase();
  void InitializeDatabase(std::shared_ptr<LeaderboardDatabase> database);
  void SubmitScore(const std::string& playerName, int score, const std::string& playerId);
  void SubmitCurrentPlayerScore(int score, const std::string& playerName);
  void LoadLeaderboard(int limit);
  void ShowTopTen();
  void GetPlayerRank(const std::string& playerId, std::function<void(int)> onRankReceived);
  void GetMyRank();
  void CleanupOldEntries();
#ifndef PICKLEBALL_RELEASE_BUILD
  // Empties the whole board: a developer's tool, not in release builds.
  void ClearLeaderboard();
#endif

  // This install's player key: the anonymous user id.
  static std::string DeviceId();

 private:
  bool Guard();
  void Fail(const std::string& what, const engine::online::ServiceError& error);
};
