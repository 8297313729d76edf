/*
 * Tests the leaderboard manager together with its database, once over an SQLite file and once over
 * REST against a small in-process server. Calls on the store return before the database has
 * answered, and results come back as frames are stepped, so most tests make a call, step until an
 * event or log line arrives, and then compare. The fixture's loads, submits and errors collect the
 * events of every store it makes and must be cleared between phases. Faults set by key force
 * failures. Several tests go past the manager and check the order, limits and path rules of the
 * database itself.
 */
#include <gtest/gtest.h>
#include <fmt/format.h>
#include <httplib.h>
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/online/ServicesConfig.h"
#include "services/FirebaseLeaderBoardManager.h"
#include "services/LeaderboardDatabase.h"
#include "services/OnlineBackend.h"
#include "services/OnlineServices.h"
#include "tests/support/TestRun.h"

using engine::online::Task;
using nlohmann::json;

namespace {

// A hosted realtime database in miniature on the loopback interface: the REST calls the
// leaderboard makes (PUT, DELETE, GET, GET ordered by a child with limitToLast).
class LoopbackDatabase {
 public:
  // Registers the handlers, then serves on its own thread. It returns only when the server is
  // running, so url() can be used at once.
  LoopbackDatabase() {
    // Splits the request path at slashes and drops empty pieces: "GlobalLeaderboard/a1" gives two
    // parts, "a//b" gives a and b, and the root gives none.
    auto pathOf = [](const httplib::Request& req) {
      std::vector<std::string> parts;
      std::string p = req.matches[1];
      for (std::size_t from = 0; from < p.size();) {
        std::size_t slash = p.find('/', from);
        if (slash == std::string::npos) slash = p.size();
        if (slash > from) parts.push_back(p.substr(from, slash - from));
        from = slash + 1;
      }
      return parts;
    };
    server_.Put(R"(/(.*)\.json)", [this, pathOf](const httplib::Request& req, httplib::Response& res) {
      // Requests may be handled on several threads. At returns a reference into the shared tree,
      // so the lock has to be held for as long as that reference is used.
      std::lock_guard lock(mutex_);
      At(pathOf(req), true) = json::parse(req.body);
      res.set_content(req.body, "application/json");
    });
    server_.Delete(R"(/(.*)\.json)", [this, pathOf](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      auto parts = pathOf(req);
      // The root has no parent to erase it from, so it is replaced by an empty object.
      if (parts.empty()) {
        tree_ = json::object();
      } else {
        const std::string last = parts.back();
        parts.pop_back();
        json& parent = At(parts, false);
        // For a path that does not exist At gives null, which is no object, so deleting something
        // absent changes nothing and still answers normally.
        if (parent.is_object()) parent.erase(last);
      }
      res.set_content("null", "application/json");
    });
    server_.Get(R"(/(.*)\.json)", [this, pathOf](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // A copy, so the ordering and cutting below leave the stored tree as it is.
      json node = At(pathOf(req), false);
      if (req.has_param("orderBy") && node.is_object()) {
        // The protocol sends the child's name as a JSON string, so the first and last character
        // are its quotes and are cut off.
        std::string by = req.get_param_value("orderBy");
        by = by.substr(1, by.size() - 2);
        std::vector<std::pair<std::string, json>> children;
        for (auto it = node.begin(); it != node.end(); ++it) children.emplace_back(it.key(), it.value());
        SortByChild(children, by);
        if (req.has_param("limitToLast")) {
          const std::size_t n = std::stoul(req.get_param_value("limitToLast"));
          // The children are in ascending order, so the last n are the highest: with 5 children
          // and a limit of 3 the first 2 are dropped.
          if (children.size() > n) children.erase(children.begin(), children.end() - static_cast<long>(n));
        }
        // A json object keeps its members by key, so the answer holds the right records but not in
        // score order. The reader has to sort them again.
        node = json::object();
        for (auto& [k, v] : children) node[k] = v;
      }
      res.set_content(node.dump(), "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackDatabase() {
    // Stopping makes listen_after_bind return, so the join can finish. The thread uses the members
    // of this object and must end before they are destroyed.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return fmt::format("http://127.0.0.1:{}", port_); }

 private:
  // Walks the tree one part at a time. With make set, missing steps are created and a scalar in
  // the way becomes an object; without it, a missing step gives a null and the tree stays
  // unchanged.
  json& At(const std::vector<std::string>& parts, bool make) {
    // One shared null for every miss, set to null again each time in case a caller wrote to it. It
    // relies on the callers holding the lock.
    static json none;
    json* at = &tree_;
    for (const auto& p : parts) {
      if (!at->is_object()) {
        if (!make) return none = nullptr;
        *at = json::object();
      }
      if (!make && !at->contains(p)) return none = nullptr;
      at = &(*at)[p];
    }
    return *at;
  }
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  json tree_ = json::object();
  int port_ = 0;
};

class LeaderboardTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The folder is switched before DeviceId is asked for. The id is kept in me because a score
    // submitted with an empty player id is stored under it.
    engine::Application::SetPersistentDataPath(TempDir().string());
    OnlineServices::RegisterFaultKeys();
    me = FirebaseLeaderBoardManager::DeviceId();
    ASSERT_EQ(me.size(), 32u);
  }

  FirebaseLeaderBoardManager* MakeStore(std::shared_ptr<LeaderboardDatabase> db) {
    auto* go = engine::GameObject::Create("Leaderboard");
    auto* store = go->AddComponent<FirebaseLeaderBoardManager>();
    // Cleared before the first frame, so the store works with the database given here. A null db
    // leaves it uninitialized on purpose, for the tests of the guard.
    store->initializeOnStart = false;
    if (db) store->InitializeDatabase(std::move(db));
    store->OnLeaderboardLoaded.AddFunction([this](const std::vector<LeaderboardEntry>& e) { loads.push_back(e); });
    store->OnScoreSubmitted.AddFunction([this](bool ok) { submits.push_back(ok); });
    store->OnError.AddFunction([this](const std::string& e) { errors.push_back(e); });
    return store;
  }
  // The path is the same at each call within a test, so a second call opens the data the first one
  // wrote.
  std::shared_ptr<LeaderboardDatabase> Sqlite() { return LeaderboardDatabase::OpenSqlite(TempDir().string() + "/lb.sqlite3"); }

  // Steps frames until pred holds, for at most a few seconds of wall time (the database works on
  // its own thread).
  template <class P>
  bool StepUntil(P pred) {
    // The condition is tested before the first step, so a result that is already there costs no
    // frame, and once more after the last step.
    for (int i = 0; i < 3000; ++i) {
      if (pred()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // A timeout is recorded as a failure but does not stop the test. The task is returned by value,
  // so a const reference bound to the result keeps it alive.
  template <class T>
  Task<T> Wait(const Task<T>& t) {
    EXPECT_TRUE(StepUntil([&] { return t.completed(); }));
    return t;
  }
  // The score is json rather than int, so that tests can store fractions, text and numbers that
  // are too large.
  static json Record(const std::string& name, json score, const std::string& id) {
    return {{"playerName", name}, {"score", score}, {"playerId", id}, {"timestamp", 1700000000}};
  }
  // Waits for the write to finish, so records are in place before the next line runs. A failed
  // ASSERT leaves only this helper.
  void Seed(LeaderboardDatabase& db, const std::string& key, const json& value) {
    ASSERT_TRUE(Wait(db.Set({"GlobalLeaderboard", key}, value)).succeeded()) << key;
  }
  bool Logged(const std::string& line) const { return log->Count("[LeaderboardManager] " + line) > 0; }
  int Containing(const std::string& part) const {
    int n = 0;
    // Adds 1 for each line that holds the text, however often it occurs in that line.
    for (const auto& l : log->lines()) n += l.text.find(part) != std::string::npos;
    return n;
  }

  std::string me;
  std::vector<std::vector<LeaderboardEntry>> loads;
  std::vector<bool> submits;
  std::vector<std::string> errors;
};

std::vector<std::string> Keys(const DbSnapshot& s) {
  std::vector<std::string> out;
  for (const auto& c : s.children) out.push_back(c.first);
  return out;
}

}  // namespace

TEST_F(LeaderboardTest, EveryCallBeforeTheDatabaseIsOpenAnswersThroughTheGuard) {
  struct Case {
    const char* name;
    std::function<void(FirebaseLeaderBoardManager&, std::vector<int>&)> call;
    std::vector<bool> submits;
    std::vector<int> ranks;
    bool loadedLine;
  };
  // Each row lists the events its call must still produce without a database: false for a
  // submission, -1 for a rank asked with a callback, nothing for the rest.
  const std::vector<Case> cases = {
      {"submit", [](auto& s, auto&) { s.SubmitScore("Ann", 10, ""); }, {false}, {}, false},
      {"submit current", [](auto& s, auto&) { s.SubmitCurrentPlayerScore(10, "Ann"); }, {false}, {}, false},
      {"load", [](auto& s, auto&) { s.LoadLeaderboard(10); }, {}, {}, true},
      {"top ten", [](auto& s, auto&) { s.ShowTopTen(); }, {}, {}, true},
      {"rank", [](auto& s, auto& r) { s.GetPlayerRank("abc", [&r](int v) { r.push_back(v); }); }, {}, {-1}, false},
      {"my rank", [](auto& s, auto&) { s.GetMyRank(); }, {}, {}, false},
#ifndef PICKLEBALL_RELEASE_BUILD
      {"clear", [](auto& s, auto&) { s.ClearLeaderboard(); }, {}, {}, false},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    loads.clear();
    submits.clear();
    errors.clear();
    FirebaseLeaderBoardManager* store = MakeStore(nullptr);
    std::vector<int> ranks;
    c.call(*store, ranks);
    Step(3);
    EXPECT_EQ(log->Count("[LeaderboardManager] Database not initialized yet!"), 1);
    EXPECT_TRUE(log->Has(engine::LogType::Error, "[LeaderboardManager] Database not initialized yet!"));
    // Both load calls write their loading line before the guard stops them, and ShowTopTen asks
    // for a limit of 10.
    EXPECT_EQ(Logged("Loading leaderboard with limit 10"), c.loadedLine);
    EXPECT_EQ(errors, std::vector<std::string>{"Database not ready"});
    EXPECT_EQ(submits, c.submits);
    EXPECT_EQ(ranks, c.ranks);
    EXPECT_TRUE(loads.empty()) << "a guarded load sends no list";
    // Removed at once, so that two stores never feed the same event lists in the next case.
    engine::DestroyImmediate(store->gameObject());
  }
  // The trim has no guard of its own to answer through: without a database it does nothing.
  FirebaseLeaderBoardManager* store = MakeStore(nullptr);
  log->Clear();
  store->CleanupOldEntries();
  Step(3);
  EXPECT_EQ(log->lines().size(), 0u);
}

TEST_F(LeaderboardTest, AGoodSubmissionTrimsTheLowestRecordsInOneAwaitedStep) {
  struct Case {
    int records;  // on the board once the submission is in
    int removed;
  };
  // The board holds 100 records: 99 and 100 lose none, 101 loses 1 and 150 loses 50.
  for (const Case c : {Case{99, 0}, Case{100, 0}, Case{101, 1}, Case{150, 50}}) {
    SCOPED_TRACE(c.records);
    log->Clear();
    auto db = LeaderboardDatabase::OpenSqlite(TempDir().string() + fmt::format("/trim{}.sqlite3", c.records));
    // Pairs of equal scores, so the cut runs through ties; keys in reverse of the score order.
    std::vector<std::pair<std::string, int>> all;
    json board = json::object();
    // One record fewer than the case names, because the submission below adds the last.
    for (int i = 0; i < c.records - 1; ++i) {
      const std::string key = fmt::format("p{:03d}", 200 - i);
      // With 101 records, p200 and p199 share the lowest score, 0. One record has to go, and it is
      // p199, the lower key, although it was made second.
      all.emplace_back(key, i / 2);
      board[key] = Record("P" + std::to_string(i), i / 2, key);
    }
    ASSERT_TRUE(Wait(db->Set({"GlobalLeaderboard"}, board)).succeeded());
    FirebaseLeaderBoardManager* store = MakeStore(db);
    store->SubmitScore("Me", 30, "");
    all.emplace_back(me, 30);
    // The submission reports success before the trim is known to be done, so the trim is waited
    // for separately through its log line.
    ASSERT_TRUE(StepUntil([&] { return !submits.empty(); }));
    EXPECT_EQ(submits, std::vector<bool>{true});
    EXPECT_TRUE(Logged("Score submitted successfully: Me - 30"));
    if (c.removed > 0) {
      ASSERT_TRUE(StepUntil([&] { return Logged(fmt::format("Cleaned up {} old leaderboard entries", c.removed)); }));
    } else {
      // When nothing is to be removed there is no event to wait for, so a trim gets 20 frames in
      // which it could wrongly log something.
      Step(20);
    }
    EXPECT_EQ(Containing("Cleaned up"), c.removed > 0 ? 1 : 0);
    // What stays: the best 100, the lowest gone first and, among equal scores, the lower key first.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    std::vector<std::string> expect;
    for (std::size_t i = static_cast<std::size_t>(c.removed); i < all.size(); ++i) expect.push_back(all[i].first);
    // Get lists the children by key, so the survivors are put from score order into key order
    // before the comparison.
    std::sort(expect.begin(), expect.end());
    const auto& left = Wait(db->Get({"GlobalLeaderboard"}));
    EXPECT_EQ(Keys(left.value()), expect);
    submits.clear();
    engine::DestroyImmediate(store->gameObject());
  }
}

TEST_F(LeaderboardTest, LoadingReadsDefaultsSkipsWhatCannotBeShownAndSortsHighestFirst) {
  auto db = Sqlite();
  Seed(*db, "a1", Record("Ann", 40, "a1"));
  Seed(*db, "b2", Record("Bob", 90, "b2"));
  Seed(*db, "c3", Record("Cy", 40, "c3"));                                      // ties Ann: database order (key)
  Seed(*db, "d4", {{"score", 7}, {"playerId", "d4"}});                          // no name
  Seed(*db, "e5", {{"playerName", "Eve"}, {"playerId", "e5"}});                 // no score
  Seed(*db, "f6", Record("Flo", 12.5, "f6"));                                   // not whole
  Seed(*db, "g7", Record("Gus", "lots", "g7"));                                 // text
  Seed(*db, "h8", Record("Hal", 1099511627776LL, "h8"));                       // beyond 32 bits
  Seed(*db, "i9", Record("Ivy\x1b[31m", 5, "i9"));                              // a control character
  Seed(*db, "j0", Record("Jo", -4, "j0"));                                      // below zero
  Seed(*db, "k1", Record("Kit", "25", "k1"));                                   // a whole number as text
  FirebaseLeaderBoardManager* store = MakeStore(db);
  // The limit exceeds the 11 records, so whatever is absent from the list was left out because of
  // its content.
  store->LoadLeaderboard(20);
  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }));
  std::vector<std::tuple<std::string, int>> got;
  for (const auto& e : loads[0]) got.emplace_back(e.playerName, e.score);
  const std::vector<std::tuple<std::string, int>> want = {{"Bob", 90}, {"Ann", 40}, {"Cy", 40}, {"Kit", 25},
                                                          {"Unknown", 7}, {"Eve", 0}};
  EXPECT_EQ(got, want);
  // The five are Flo, Gus, Hal, Ivy and Jo. A missing name or score is no error: it becomes
  // "Unknown" or 0, which leaves 6 of the 11 to show.
  EXPECT_EQ(Containing("[LeaderboardManager] Error parsing leaderboard entry: "), 5);
  EXPECT_TRUE(Logged("Loaded 6 leaderboard entries"));
  EXPECT_TRUE(Logged("Loaded leaderboard entry: Unknown - 7"));

  // A limit takes the last of the database's order: 3 asked of 11 records.
  loads.clear();
  store->LoadLeaderboard(3);
  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }));
  // The three highest in the database's order are the text scores and the one beyond 32 bits, so
  // only the whole number written as text is shown.
  ASSERT_EQ(loads[0].size(), 1u);
  EXPECT_EQ(loads[0][0].playerName, "Kit");
}

TEST_F(LeaderboardTest, RankIsOneBasedFirstMatchOrMinusOne) {
  auto db = Sqlite();
  Seed(*db, "a1", Record("Ann", 50, "a1"));
  Seed(*db, "b2", Record("Bob", 70, "b2"));
  Seed(*db, "c3", Record("Cy", 50, "c3"));
  FirebaseLeaderBoardManager* store = MakeStore(db);
  struct Case {
    const char* id;
    int rank;
  };
  // Highest first the board reads Bob 70, Ann 50, Cy 50. Equal scores do not share a rank: the
  // lower key comes first, so Ann is 2 and Cy 3.
  for (const Case c : {Case{"b2", 1}, Case{"a1", 2}, Case{"c3", 3}, Case{"zz", -1}}) {
    std::vector<int> ranks;
    store->GetPlayerRank(c.id, [&](int r) { ranks.push_back(r); });
    ASSERT_TRUE(StepUntil([&] { return !ranks.empty(); })) << c.id;
    EXPECT_EQ(ranks, std::vector<int>{c.rank}) << c.id;
    // The id itself never reaches the log.
    EXPECT_TRUE(Logged(fmt::format("Player {} rank: {}", LeaderboardIdForLog(c.id), c.rank)));
  }
  store->GetMyRank();
  // GetMyRank takes no callback, so its answer can only be awaited in the log.
  ASSERT_TRUE(StepUntil([&] { return Logged("You are not on the leaderboard yet!"); }));
  store->SubmitScore("Me", 60, me);
  ASSERT_TRUE(StepUntil([&] { return !submits.empty(); }));
  store->GetMyRank();
  // 60 falls between Bob's 70 and the two 50s.
  ASSERT_TRUE(StepUntil([&] { return Logged("Your current rank: 2"); }));
  // The device's own id must not appear in any line, whichever call wrote it.
  for (const auto& l : log->lines()) EXPECT_EQ(l.text.find(me), std::string::npos) << l.text;

  // A lower resubmission replaces the higher record.
  submits.clear();
  store->SubmitScore("Me", 1, me);
  ASSERT_TRUE(StepUntil([&] { return !submits.empty(); }));
  store->GetMyRank();
  // With 1 the player drops below both 50s to the last of four places. Had the higher score been
  // kept, the rank would still be 2.
  ASSERT_TRUE(StepUntil([&] { return Logged("Your current rank: 4"); }));
}

TEST_F(LeaderboardTest, ADatabaseFailureReachesTheLogInFullAndOnErrorAsItsMessage) {
  auto db = Sqlite();
  Seed(*db, "a1", Record("Ann", 50, "a1"));
  FirebaseLeaderBoardManager* store = MakeStore(db);
  auto& faults = engine::online::ServicesConfig::Current().faults();

  // This key fails only the writes, while the key "db" further down fails loads, ranks and clears
  // as well.
  ASSERT_EQ(faults.Set("db.set", "fail:disk full"), "");
  store->SubmitScore("Me", 5, "");
  ASSERT_TRUE(StepUntil([&] { return !submits.empty(); }));
  EXPECT_EQ(submits, std::vector<bool>{false});
  // The log line carries the type of the error, whereas OnError below gets the bare message.
  EXPECT_TRUE(Logged("Failed to submit score: DatabaseError: disk full"));
  EXPECT_EQ(errors, std::vector<std::string>{"Failed to submit score: disk full"});

  errors.clear();
  ASSERT_EQ(faults.Set("db", "fail:offline"), "");
  store->LoadLeaderboard(10);
  // Unlike a call stopped by the guard, a load that fails in the database still sends a list, an
  // empty one, so listeners are told that it ended.
  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }));
  EXPECT_TRUE(loads[0].empty()) << "a failed load sends an empty list";
  EXPECT_TRUE(Logged("Failed to load leaderboard: DatabaseError: offline"));
  std::vector<int> ranks;
  store->GetPlayerRank("a1", [&](int r) { ranks.push_back(r); });
  ASSERT_TRUE(StepUntil([&] { return !ranks.empty(); }));
  EXPECT_EQ(ranks, std::vector<int>{-1});
#ifndef PICKLEBALL_RELEASE_BUILD
  store->ClearLeaderboard();
  // The count includes the failed load and the failed rank as well as the clear. Release builds
  // have no clear and wait for two.
  ASSERT_TRUE(StepUntil([&] { return errors.size() == 3; }));
#else
  ASSERT_TRUE(StepUntil([&] { return errors.size() == 2; }));
#endif
  EXPECT_EQ(errors[0], "Failed to load leaderboard: offline");
  EXPECT_EQ(errors[1], "Failed to get player rank: offline");
#ifndef PICKLEBALL_RELEASE_BUILD
  EXPECT_EQ(errors[2], "Failed to clear leaderboard: offline");
#endif
  // The trim fails silently, and a failed step never touched the board.
  log->Clear();
  store->CleanupOldEntries();
  Step(10);
  EXPECT_EQ(log->lines().size(), 0u);
  // The faults have to be lifted before the board can be read. Ann's record alone remains, so
  // neither the failed submission nor a failed clear changed it.
  faults.Remove("db");
  faults.Remove("db.set");
  EXPECT_EQ(Keys(Wait(db->Get({"GlobalLeaderboard"})).value()), std::vector<std::string>{"a1"});
}

TEST_F(LeaderboardTest, SubmissionsThatCouldNotBeShownOrWouldWriteElsewhereAreRefused) {
  auto db = Sqlite();
  FirebaseLeaderBoardManager* store = MakeStore(db);
  struct Case {
    const char* what;
    std::string name;
    int score;
    std::string id;
    std::string board = "GlobalLeaderboard";
  };
  const std::vector<Case> cases = {
      {"bad UTF-8", "Ann\xC3", 10, ""},
      {"overlong UTF-8", "\xC0\xAF", 10, ""},
      {"25 characters", std::string(25, 'x'), 10, ""},
      {"a line break", "Ann\nBob", 10, ""},
      {"empty name", "", 10, ""},
      {"negative score", "Ann", -1, ""},
      {"score above the maximum", "Ann", kLeaderboardMaxScore + 1, ""},
      {"another player's id", "Ann", 10, "someone-else"},
      {"id with a slash", "Ann", 10, "../x"},
      {"board with a slash", "Ann", 10, "", "Global/Leaderboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    submits.clear();
    errors.clear();
    store->leaderboardName = c.board;
    store->SubmitScore(c.name, c.score, c.id);
    // No frame is stepped before this check: a refusal is reported inside the call itself, without
    // waiting for the database.
    EXPECT_EQ(submits, std::vector<bool>{false});
    ASSERT_EQ(errors.size(), 1u);
    // Only the beginning is fixed, since the reason after it differs from case to case.
    EXPECT_EQ(errors[0].rfind("Failed to submit score: ", 0), 0u);
  }
  // 24 characters of any script are a good name.
  store->leaderboardName = "GlobalLeaderboard";
  submits.clear();
  std::string name;
  // Each character takes two bytes, so the name is 48 bytes long and still accepted: the limit
  // counts characters. The score is exactly the maximum, where one more was refused above.
  for (int i = 0; i < 24; ++i) name += "\xC3\xA9";
  store->SubmitScore(name, kLeaderboardMaxScore, "");
  ASSERT_TRUE(StepUntil([&] { return !submits.empty(); }));
  EXPECT_EQ(submits, std::vector<bool>{true});
  // The device's own record is the only one, so none of the refused submissions left anything on
  // this board.
  EXPECT_EQ(Keys(Wait(db->Get({"GlobalLeaderboard"})).value()), std::vector<std::string>{me});
}

TEST_F(LeaderboardTest, TheStoreKeepsTheDatabaseOrderAndRefusesBadKeys) {
  auto db = Sqlite();
  const std::vector<std::pair<std::string, json>> values = {
      {"k-obj", json{{"score", json{{"a", 1}}}}}, {"k-str-b", json{{"score", "b"}}}, {"k-str-a", json{{"score", "a"}}},
      {"k-float", json{{"score", 2.5}}},       {"k-int3", json{{"score", 3}}},    {"k-int2b", json{{"score", 2}}},
      {"k-int2a", json{{"score", 2}}},         {"k-true", json{{"score", true}}}, {"k-false", json{{"score", false}}},
      {"k-none", json{{"name", "x"}}},
  };
  for (const auto& [k, v] : values) Seed(*db, k, v);
  // Ascending order by kind: no score, false, true, numbers by value, text, objects. Equal values
  // go by key, so k-int2a precedes k-int2b although it was written later.
  const std::vector<std::string> order = {"k-none",  "k-false", "k-true",  "k-int2a", "k-int2b",
                                          "k-float", "k-int3",  "k-str-a", "k-str-b", "k-obj"};
  for (int limit : {0, 1, 4, 10, 50}) {
    const auto& s = Wait(db->QueryLast({"GlobalLeaderboard"}, "score", limit));
    ASSERT_TRUE(s.succeeded());
    // The expected result is the tail of that order: 0 gives nothing, 4 gives k-int3 to k-obj, and
    // 50 gives all ten.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(limit), order.size());
    EXPECT_EQ(Keys(s.value()), std::vector<std::string>(order.end() - static_cast<long>(n), order.end())) << limit;
  }
  EXPECT_EQ(DbValueText(12.5), "12.5");
  EXPECT_EQ(DbValueText(true), "True");
  EXPECT_EQ(DbValueText(-7), "-7");

  // A set replaces the whole subtree; a scalar may replace an object and back.
  Seed(*db, "k-int3", json{{"score", 4}});
  // Get sorts by key, and k-int3 is the fifth after k-false, k-float, k-int2a and k-int2b, hence
  // index 4.
  EXPECT_EQ(Wait(db->Get({"GlobalLeaderboard"})).value().children[4].second, json({{"score", 4}}));
  // The score of k-obj was an object, and this write one level below the record turns it into a
  // plain number.
  ASSERT_TRUE(Wait(db->Set({"GlobalLeaderboard", "k-obj", "score"}, 9)).succeeded());
  ASSERT_TRUE(Wait(db->Remove({"GlobalLeaderboard", "k-none"})).succeeded());

  // Reopened, the file holds exactly what was committed.
  db.reset();
  auto again = Sqlite();
  const auto& after = Wait(again->Get({"GlobalLeaderboard"}));
  ASSERT_EQ(after.value().children.size(), values.size() - 1);
  // k-none has been removed, which moves k-obj up to index 5 in key order.
  EXPECT_EQ(after.value().children[5].first, "k-obj");
  EXPECT_EQ(after.value().children[5].second, json({{"score", 9}}));

  // The last key is one character over the limit: 128 are accepted further down, 129 are not.
  for (const std::string& bad : std::vector<std::string>{"", ".", "a/b", "#", "$", "[", "]", "a.b", "tab\t", std::string(129, 'k')}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(PathSegmentProblem(bad), "");
    const auto& t = Wait(again->Set({"GlobalLeaderboard", bad}, 1));
    ASSERT_TRUE(t.failed());
    EXPECT_EQ(t.error().type, "InvalidPath");
    // A bad key inside the value is refused as well, and nothing of the write stays.
    EXPECT_TRUE(Wait(again->Set({"GlobalLeaderboard", "fine"}, json{{"ok", 1}, {bad, 2}})).failed());
  }
  EXPECT_EQ(PathSegmentProblem(std::string(128, 'k')), "");
  // Still nine records: neither the bad paths nor the "fine" record, whose other member was valid,
  // left a trace.
  EXPECT_EQ(Wait(again->Get({"GlobalLeaderboard"})).value().children.size(), values.size() - 1);
}

// The rows are outside input: the file may hold what the game never writes. Numbers order by
// their exact values, and a row too deep to copy safely is passed over like one that is not JSON.
TEST_F(LeaderboardTest, StoredRowsTheGameCouldNotHaveWrittenAreReadSafely) {
  auto db = Sqlite();
  // A double cannot hold this value and would round it to that of m2 and m3. Sorting it last
  // therefore shows that integers are not compared through doubles.
  Seed(*db, "m1", json{{"score", 9007199254740993LL}});  // 2^53 + 1
  Seed(*db, "m2", json{{"score", 9007199254740992.0}});
  Seed(*db, "m3", json{{"score", 9007199254740992LL}});
  Seed(*db, "m4", json{{"score", 9007199254740991LL}});
  const auto& ordered = Wait(db->QueryLast({"GlobalLeaderboard"}, "score", 10));
  ASSERT_TRUE(ordered.succeeded());
  // m2 and m3 are equal, one stored as a fraction type and one as an integer, so their keys
  // decide.
  EXPECT_EQ(Keys(ordered.value()), (std::vector<std::string>{"m4", "m2", "m3", "m1"}));
  Wait(db->Remove({"GlobalLeaderboard"}));

  Seed(*db, "deep", Record("Deb", 5, "deep"));
  Seed(*db, "tall", Record("Tom", 6, "tall"));
  {
    // A second connection writes rows directly, past the checks of the store's own interface. The
    // timeout lets it wait for a lock held by the first, and the block closes it before the store
    // reads.
    SQLite::Database raw(TempDir().string() + "/lb.sqlite3", SQLite::OPEN_READWRITE);
    raw.setBusyTimeout(2000);
    SQLite::Statement put(raw, "INSERT OR REPLACE INTO nodes (path, value) VALUES (?, ?)");
    std::string tall = "/GlobalLeaderboard/tall/x";
    // Builds a path of 101 steps below the record, far deeper than the records the game writes.
    for (int i = 0; i < 100; ++i) tall += "/x";
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/GlobalLeaderboard/deep/playerName", std::string(500000, '[') + std::string(500000, ']')},
        {tall, "1"},
        {"/GlobalLeaderboard/odd/score/\x8e", "1"},  // a key that is not UTF-8
        {"/GlobalLeaderboard/low/", "1"},             // an empty last key
    };
    for (const auto& [path, value] : rows) {
      put.bind(1, path);
      put.bind(2, value);
      put.exec();
      // An SQLite statement has to be reset after it ran before new values can be bound.
      put.reset();
    }
  }
  FirebaseLeaderBoardManager* store = MakeStore(db);
  store->LoadLeaderboard(10);
  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }));
  std::vector<std::tuple<std::string, int>> got;
  for (const auto& e : loads[0]) got.emplace_back(e.playerName, e.score);
  // Tom keeps his name and score because the deep row under his record is passed over. Deb's name
  // row was overwritten with unusable text, so she appears as "Unknown" with her score intact.
  EXPECT_EQ(got, (std::vector<std::tuple<std::string, int>>{{"Tom", 6}, {"Unknown", 5}, {"Unknown", 0}}));
  // 0 can stand for "no answer yet", because a rank is either at least 1 or -1.
  int rank = 0;
  store->GetPlayerRank("tall", [&](int r) { rank = r; });
  ASSERT_TRUE(StepUntil([&] { return rank != 0; }));
  EXPECT_EQ(rank, 1);
  // The trim removes the records it counts, however their rows are keyed.
  const auto& trimmed = Wait(db->TrimLowest({"GlobalLeaderboard"}, "score", 2));
  ASSERT_TRUE(trimmed.succeeded());
  EXPECT_EQ(trimmed.value(), 2);
  // Two records go and two stay, so the trim also counted and removed the ones with the odd keys.
  EXPECT_EQ(Keys(Wait(db->Get({"GlobalLeaderboard"})).value()), (std::vector<std::string>{"deep", "tall"}));
}

TEST_F(LeaderboardTest, AResultForAStoreThatIsGoneIsDropped) {
  auto db = Sqlite();
  Seed(*db, "a1", Record("Ann", 50, "a1"));
  FirebaseLeaderBoardManager* store = MakeStore(db);
  std::vector<int> ranks;
  store->LoadLeaderboard(10);
  store->GetPlayerRank("a1", [&](int r) { ranks.push_back(r); });
  // No frame has been stepped since the two requests, so their results have not reached the store
  // when it goes.
  engine::DestroyImmediate(store->gameObject());
  // The SQLite database works through its requests in order, so once this one is done the two
  // before it are as well.
  const auto& probe = Wait(db->Get({"GlobalLeaderboard"}));  // both queued before it are done too
  ASSERT_TRUE(probe.succeeded());
  // Gives the finished results frames in which they could be delivered. The lists must stay empty,
  // since their receiver is gone.
  Step(5);
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(ranks.empty());
}

TEST_F(LeaderboardTest, TheHostedDatabaseAnswersTheSameOverItsRestProtocol) {
  // Declared first and so destroyed last among the locals, after the handles that talk to it.
  LoopbackDatabase server;
  auto db = LeaderboardDatabase::OpenRest(server.url(), "");
  Seed(*db, "a1", Record("Ann", 50, "a1"));
  Seed(*db, "b2", Record("Bob", 70, "b2"));
  Seed(*db, "c3", Record("Cy", 50, "c3"));
  Seed(*db, "f6", Record("Flo", 12.5, "f6"));
  FirebaseLeaderBoardManager* store = MakeStore(db);
  // Four seeded records and the submission make five, one over this limit. Flo's 12.5 is the
  // lowest score, so it is the record that goes.
  store->maxEntries = 4;
  store->SubmitScore("Me", 60, "");
  ASSERT_TRUE(StepUntil([&] { return !submits.empty(); }));
  EXPECT_EQ(submits, std::vector<bool>{true});
  // Five records over a board of four: the one that cannot be shown goes first.
  ASSERT_TRUE(StepUntil([&] { return Logged("Cleaned up 1 old leaderboard entries"); }));
  store->LoadLeaderboard(10);
  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }));
  std::vector<std::string> names;
  for (const auto& e : loads[0]) names.push_back(e.playerName);
  // Bob 70, Me 60, then the two 50s by key, the same rule for ties as in the SQLite tests.
  EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Me", "Ann", "Cy"}));
  // Requests overlap here, so their answers may come in either order.
  std::map<std::string, int> ranks;
  // The id is captured by value because the loop variable changes before the answers arrive, and
  // the map makes the comparison independent of their order.
  for (const char* id : {"c3", "zz"}) store->GetPlayerRank(id, [&ranks, id](int r) { ranks[id] = r; });
  ASSERT_TRUE(StepUntil([&] { return ranks.size() == 2; }));
  EXPECT_EQ(ranks, (std::map<std::string, int>{{"c3", 4}, {"zz", -1}}));
  // The rule for keys holds here too: a slash in a part is refused rather than taken as a deeper
  // path.
  EXPECT_TRUE(Wait(db->Set({"GlobalLeaderboard", "a/b"}, 1)).failed());

  // An unreachable database fails each call with the transport's message.
  auto gone = LeaderboardDatabase::OpenRest("http://127.0.0.1:1", "");
  FirebaseLeaderBoardManager* offline = MakeStore(gone);
  // Both stores report into the same lists, so the results of the first are cleared before the
  // offline one is asked.
  loads.clear();
  errors.clear();
  offline->LoadLeaderboard(10);
  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }));
  EXPECT_TRUE(loads[0].empty());
  ASSERT_EQ(errors.size(), 1u);
  // The rest of the message comes from the transport and may vary, so only the start is compared.
  EXPECT_EQ(errors[0].rfind("Failed to load leaderboard: ", 0), 0u);
}
