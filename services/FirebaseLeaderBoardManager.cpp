/*
 * Writes and reads one board of the online database, with one record per player id under
 * leaderboardName. A submit is checked, written asynchronously and, once stored, followed by a
 * trim to maxEntries; loads and rank requests query by score, skip rows they cannot read and sort
 * best first. Answers come back in Then callbacks, which raise the events or call the caller's
 * function. InitializeDatabase has to set databaseReference first: until then requests report that
 * the database is not ready. Submitting and loading share the name and score checks, so a record
 * that passes one passes the other.
 */
#include "services/FirebaseLeaderBoardManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "services/OnlineBackend.h"

using engine::online::ServiceError;
using engine::online::Task;
using engine::online::Unit;
using nlohmann::json;

namespace {

engine::Ref<FirebaseLeaderBoardManager> g_instance;
// Registered during static initialization, so a reset of the run also drops the pointer to the
// former store.
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });

constexpr const char* kPrefix = "[LeaderboardManager] ";

void Info(const std::string& text) { engine::Log::Info(kPrefix + text); }
void Error(const std::string& text) { engine::Log::Error(kPrefix + text); }

// The code points of valid UTF-8 (no overlongs, no surrogates), or false.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length n and the top bits of cp; each further byte adds six bits.
    // For C3 A9 (é), C3 gives n = 2 and cp = 3, then (3 << 6) | 0x29 = 0xE9.
    int n = 0;
    char32_t cp = 0;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
    else return false;
    // Tested before the further bytes are read, so text cut off inside a character is refused
    // instead of being read past its end.
    if (i + static_cast<std::size_t>(n) > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point that needs n bytes, indexed by n; entry 0 is only a filler. C0 80
    // decodes to 0, which is below 0x80, so that overlong form is refused.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return true;
}

// Besides the ASCII and C1 controls this takes in U+2028 and U+2029, the Unicode line and
// paragraph separators, which could break a name over two lines.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

// The whole text as a whole number of type T, or false.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  // from_chars accepts a leading minus but no plus, so the plus is skipped here and "+12" reads as
  // 12.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), out);
  // Both tests are needed: "12a" parses as 12 without an error but stops before the end, while a
  // number too large for T reaches the end with ec set.
  return ec == std::errc() && end == text.data() + text.size();
}

std::string ScoreProblem(long long score) {
  if (score < 0 || score > kLeaderboardMaxScore)
    return fmt::format("the score {} is outside 0 to {}", score, kLeaderboardMaxScore);
  return {};
}

// A missing key, a JSON null and a node that is no object all give nullptr, so TextOf uses its
// default for all three. The pointer leads into node and must not outlive it.
const json* ChildOf(const json& node, const char* key) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  return it == node.end() || it->is_null() ? nullptr : &*it;
}
std::string TextOf(const json& node, const char* key, const char* absent) {
  const json* v = ChildOf(node, key);
  return v ? DbValueText(*v) : std::string(absent);
}

// One record as the board reads it; throws with the reason a record cannot be shown.
LeaderboardEntry ReadEntry(const json& node) {
  LeaderboardEntry e;
  e.playerName = TextOf(node, "playerName", "Unknown");
  // A missing score counts as 0 and passes; one that is present but not a whole number, or too
  // large for 32 bits, throws.
  const std::string score = TextOf(node, "score", "0");
  if (!ParseWhole(score, e.score)) throw std::runtime_error(fmt::format("the score '{}' is not a whole number", score));
  const std::string stamp = TextOf(node, "timestamp", "0");
  if (!ParseWhole(stamp, e.timestamp))
    throw std::runtime_error(fmt::format("the timestamp '{}' is not a whole number", stamp));
  e.playerId = TextOf(node, "playerId", "");
  if (std::string why = LeaderboardNameProblem(e.playerName); !why.empty()) throw std::runtime_error(why);
  if (std::string why = ScoreProblem(e.score); !why.empty()) throw std::runtime_error(why);
  return e;
}

}  // namespace

// Turns ReadEntry's exceptions into a reason, so a caller looping over rows can skip a bad one and
// go on. `why` is written only on failure.
std::optional<LeaderboardEntry> ReadLeaderboardEntry(const json& node, std::string& why) {
  try {
    return ReadEntry(node);
  } catch (const std::exception& e) {
    why = e.what();
    return std::nullopt;
  }
}

LeaderboardEntry::LeaderboardEntry(std::string name, std::int32_t s, std::string id)
    : playerName(std::move(name)), score(s), playerId(std::move(id)) {
  timestamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Decoding comes first because the length is counted in code points, not bytes: 24 times é is 48
// bytes and still passes.
std::string LeaderboardNameProblem(const std::string& name) {
  std::vector<char32_t> cps;
  if (!DecodeUtf8(name, cps)) return "the name is not valid UTF-8";
  if (cps.empty()) return "the name is empty";
  if (cps.size() > static_cast<std::size_t>(kLeaderboardNameMaxCodePoints))
    return fmt::format("the name is longer than {} characters", kLeaderboardNameMaxCodePoints);
  for (char32_t cp : cps)
    if (IsControl(cp)) return "the name holds a control character";
  return {};
}

std::string LeaderboardIdForLog(const std::string& id) {
  // A 32-bit FNV-1a hash; the unsigned multiplication wraps by design. The same id gives the same
  // eight hex digits, so log lines can be matched, though two ids may share a value.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : id) h = (h ^ c) * 16777619u;
  return fmt::format("#{:08x}", h);
}

FirebaseLeaderBoardManager* FirebaseLeaderBoardManager::instance() { return g_instance.get(); }

std::string FirebaseLeaderBoardManager::DeviceId() { return OnlineBackend::AnonymousUserId(); }

void FirebaseLeaderBoardManager::Awake() { g_instance = this; }

void FirebaseLeaderBoardManager::Start() {
  // A database handed over before the first frame is kept, not replaced.
  if (initializeOnStart && !databaseReference) InitializeDatabase();
}

void FirebaseLeaderBoardManager::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

// A failure to open ends in a log line and OnError, not in an exception for the caller, and leaves
// databaseReference as it was.
void FirebaseLeaderBoardManager::InitializeDatabase() {
  try {
    InitializeDatabase(LeaderboardDatabase::Open());
  } catch (const std::exception& e) {
    Error(std::string("Failed to initialize database reference: ") + e.what());
    OnError.Invoke("Failed to initialize database connection");
  }
}

void FirebaseLeaderBoardManager::InitializeDatabase(std::shared_ptr<LeaderboardDatabase> database) {
  if (!database) {
    Error("Failed to initialize database reference: no database");
    OnError.Invoke("Failed to initialize database connection");
    return;
  }
  databaseReference = std::move(database);
  Info("Database reference initialized successfully!");
}

// Only logs; callers raise OnError and give their own failure answer, since that differs between
// them.
bool FirebaseLeaderBoardManager::Guard() {
  if (databaseReference) return true;
  Error("Database not initialized yet!");
  return false;
}

void FirebaseLeaderBoardManager::SubmitScore(const std::string& playerName, int score, const std::string& playerId) {
  if (!Guard()) {
    OnScoreSubmitted.Invoke(false);
    OnError.Invoke("Database not ready");
    return;
  }
  // An empty id stands for this install's player. Any other id must equal DeviceId() to get
  // through the checks below.
  const std::string id = playerId.empty() ? DeviceId() : playerId;
  // The board's own checks, before anything is written: a record that could not be shown, or a
  // key that would write somewhere else, never reaches the database.
  std::string why = LeaderboardNameProblem(playerName);
  // Each check runs only while `why` is empty, so the first problem is the one reported: a good
  // name with score -1 gives "the score -1 is outside 0 to 10000000".
  if (why.empty()) why = ScoreProblem(score);
  if (why.empty() && !PathSegmentProblem(leaderboardName).empty()) why = "the leaderboard's name is not a valid key";
  if (why.empty() && id.empty()) why = "there is no player id";
  if (why.empty() && !PathSegmentProblem(id).empty()) why = "the player id is not a valid key";
  // A player writes only their own record.
  if (why.empty() && id != DeviceId()) why = "a player may only submit their own score";
  if (!why.empty()) {
    Error("Failed to submit score: " + why);
    OnScoreSubmitted.Invoke(false);
    OnError.Invoke("Failed to submit score: " + why);
    return;
  }
  const LeaderboardEntry entry(playerName, score, id);
  const json node = {{"playerName", entry.playerName},
                     {"score", entry.score},
                     {"playerId", entry.playerId},
                     {"timestamp", entry.timestamp}};
  // The path ends in the player's id, so a later submit goes to the same record instead of adding
  // one. The entry is captured by value because the callback can run after this method has
  // returned.
  databaseReference->Set({leaderboardName, id}, node).Then(this, [this, entry](const Task<Unit>& t) {
    if (t.succeeded()) {
      Info(fmt::format("Score submitted successfully: {} - {}", entry.playerName, entry.score));
      OnScoreSubmitted.Invoke(true);
      // Trims only after a successful write, so the new record is already among those compared.
      CleanupOldEntries();
    } else {
      Error("Failed to submit score: " + t.error().FullText());
      OnScoreSubmitted.Invoke(false);
      OnError.Invoke("Failed to submit score: " + t.error().message);
    }
  });
}

void FirebaseLeaderBoardManager::SubmitCurrentPlayerScore(int score, const std::string& playerName) {
  SubmitScore(playerName, score, "");
}

void FirebaseLeaderBoardManager::LoadLeaderboard(int limit) {
  Info(fmt::format("Loading leaderboard with limit {}", limit));
  if (!Guard()) {
    OnError.Invoke("Database not ready");
    return;
  }
  databaseReference->QueryLast({leaderboardName}, "score", limit).Then(this, [this](const Task<DbSnapshot>& t) {
    if (t.failed()) {
      Error("Failed to load leaderboard: " + t.error().FullText());
      // Listeners get an empty board as well as the error, so a view waiting for the load is
      // answered either way.
      OnLeaderboardLoaded.Invoke({});
      OnError.Invoke("Failed to load leaderboard: " + t.error().message);
      return;
    }
    std::vector<LeaderboardEntry> entries;
    for (const auto& [key, node] : t.value().children) {
      if (node.is_null()) continue;
      std::string why;
      if (std::optional<LeaderboardEntry> e = ReadLeaderboardEntry(node, why)) {
        Info(fmt::format("Loaded leaderboard entry: {} - {}", e->playerName, e->score));
        entries.push_back(std::move(*e));
      } else {
        Error("Error parsing leaderboard entry: " + why);
      }
    }
    // Sorts best first; being stable, it leaves equal scores in the order the query gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    Info(fmt::format("Loaded {} leaderboard entries", entries.size()));
    OnLeaderboardLoaded.Invoke(entries);
  });
}

void FirebaseLeaderBoardManager::ShowTopTen() { LoadLeaderboard(10); }

void FirebaseLeaderBoardManager::GetPlayerRank(const std::string& playerId, std::function<void(int)> onRankReceived) {
  if (!Guard()) {
    if (onRankReceived) onRankReceived(-1);
    OnError.Invoke("Database not ready");
    return;
  }
  // A rank is a place among all records, so the limit is the largest int and not a page size.
  databaseReference->QueryLast({leaderboardName}, "score", std::numeric_limits<int>::max())
      .Then(this, [this, playerId, onRankReceived](const Task<DbSnapshot>& t) {
        if (t.failed()) {
          Error("Failed to get player rank: " + t.error().FullText());
          if (onRankReceived) onRankReceived(-1);
          OnError.Invoke("Failed to get player rank: " + t.error().message);
          return;
        }
        std::vector<std::pair<std::int32_t, std::string>> board;
        for (const auto& [key, node] : t.value().children) {
          if (node.is_null()) continue;
          std::int32_t score = 0;
          // A record the board cannot show has no rank either.
          if (!ParseWhole(TextOf(node, "score", "0"), score)) continue;
          board.emplace_back(score, TextOf(node, "playerId", ""));
        }
        std::stable_sort(board.begin(), board.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // Ranks count from 1, and equal scores still get different ones: with 90, 70, 70 the last
        // has rank 3. It stays -1 when no row carries the id.
        int rank = -1;
        for (std::size_t i = 0; i < board.size(); ++i)
          if (board[i].second == playerId) {
            rank = static_cast<int>(i) + 1;
            break;
          }
        Info(fmt::format("Player {} rank: {}", LeaderboardIdForLog(playerId), rank));
        if (onRankReceived) onRankReceived(rank);
      });
}

void FirebaseLeaderBoardManager::GetMyRank() {
  GetPlayerRank(DeviceId(), [](int rank) {
    if (rank <= 0)
      Info("You are not on the leaderboard yet!");
    else
      Info(fmt::format("Your current rank: {}", rank));
  });
}

void FirebaseLeaderBoardManager::CleanupOldEntries() {
  // Silent without a database, as its other failures are.
  if (!databaseReference) return;
  // One step in the store, awaited: the count is what was really removed.
  databaseReference->TrimLowest({leaderboardName}, "score", std::max(0, maxEntries)).Then(this, [](const Task<int>& t) {
    if (t.succeeded() && t.value() > 0) Info(fmt::format("Cleaned up {} old leaderboard entries", t.value()));
  });
}

#ifndef PICKLEBALL_RELEASE_BUILD
void FirebaseLeaderBoardManager::ClearLeaderboard() {
  if (!Guard()) {
    OnError.Invoke("Database not ready");
    return;
  }
  // The path names the board without a player id, so the removal covers all its records at once.
  databaseReference->Remove({leaderboardName}).Then(this, [this](const Task<Unit>& t) {
    if (t.succeeded()) {
      Info("Leaderboard cleared successfully!");
    } else {
      Error("Failed to clear leaderboard: " + t.error().FullText());
      OnError.Invoke("Failed to clear leaderboard: " + t.error().message);
    }
  });
}
#endif
