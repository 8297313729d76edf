// The leaderboard's rows are whatever stands in its database file: any rows must be read into a
// board, ranked and trimmed without a crash, a hang or a wrong trim.
//
// The input is the rows, one a line: "<path>\t<stored value>". A path that does not start with
// '/' is taken below the board. The first byte is how many records the trim keeps (0 to 15).
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/online/MainThreadDispatcher.h"
#include "services/FirebaseLeaderBoardManager.h"
#include "services/LeaderboardDatabase.h"

namespace {

constexpr const char* kBoard = "GlobalLeaderboard";

struct Store {
  std::string file;
  std::unique_ptr<SQLite::Database> planter;  // writes the rows as a hostile file would hold them
  std::shared_ptr<LeaderboardDatabase> db;    // the game's own connection

  Store() {
    const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = std::string(shm) + "/leaderboard-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    file = folder + "/leaderboard.sqlite3";
    planter = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    planter->setBusyTimeout(2000);
    planter->exec("PRAGMA journal_mode=WAL");
    planter->exec("PRAGMA synchronous=OFF");
    planter->exec("CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL)");
    db = LeaderboardDatabase::OpenSqlite(file);
  }
};

Store& TheStore() {
  static Store* store = new Store();  // lives to the end: the fuzzer exits without unwinding
  return *store;
}

template <class T>
engine::online::Task<T> Wait(engine::online::Task<T> task) {
  while (!task.completed()) {
    engine::online::MainThreadDispatcher::Drain();
    std::this_thread::yield();
  }
  return task;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\n", what);
  __builtin_trap();
}

std::vector<std::string> Keys(const DbSnapshot& s) {
  std::vector<std::string> out;
  for (const auto& c : s.children) out.push_back(c.first);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Store& store = TheStore();
  const int keep = data[0] % 16;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  {
    SQLite::Transaction tx(*store.planter);
    store.planter->exec("DELETE FROM nodes");
    SQLite::Statement insert(*store.planter, "INSERT OR REPLACE INTO nodes (path, value) VALUES (?, ?)");
    for (std::size_t from = 0; from < text.size();) {
      std::size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(from, end - from);
      from = end + 1;
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      std::string path = line.substr(0, tab);
      if (path.empty() || path[0] != '/') path = "/" + std::string(kBoard) + "/" + path;
      insert.bind(1, path);
      insert.bind(2, line.substr(tab + 1));
      insert.exec();
      insert.reset();
    }
    tx.commit();
  }

  // The board as the game loads it: every record read or refused with a reason.
  const auto top = Wait(store.db->QueryLast({kBoard}, "score", 10));
  if (top.failed()) return 0;
  Check(top.value().children.size() <= 10, "the query kept more than it was asked for");
  for (std::size_t i = 1; i < top.value().children.size(); ++i) {
    const auto& a = top.value().children[i - 1];
    const auto& b = top.value().children[i];
    auto score = [](const nlohmann::json& node) -> nlohmann::json {
      if (node.is_object())
        if (auto it = node.find("score"); it != node.end()) return *it;
      return nullptr;
    };
    const int c = CompareDbValues(score(a.second), score(b.second));
    Check(c < 0 || (c == 0 && a.first < b.first), "the query's order is not the database's order");
  }
  for (const auto& [key, node] : top.value().children) {
    std::string why;
    const auto entry = ReadLeaderboardEntry(node, why);
    if (entry) {
      Check(LeaderboardNameProblem(entry->playerName).empty(), "a record with a name the board refuses was shown");
      Check(entry->score >= 0 && entry->score <= kLeaderboardMaxScore, "a record with a score out of range was shown");
    } else {
      Check(!why.empty(), "a record was refused without a reason");
    }
    (void)DbValueText(node);
  }

  // The trim keeps exactly the highest records, in one step.
  const auto before = Wait(store.db->Get({kBoard}));
  if (before.failed()) return 0;
  auto expected = before.value().children;
  SortForTrim(expected, "score");
  const auto trimmed = Wait(store.db->TrimLowest({kBoard}, "score", keep));
  if (trimmed.failed()) return 0;
  const int extra = std::max(0, static_cast<int>(expected.size()) - keep);
  Check(trimmed.value() == extra, "the trim removed a different number of records");
  expected.erase(expected.begin(), expected.begin() + extra);
  std::vector<std::string> want;
  for (const auto& c : expected) want.push_back(c.first);
  std::sort(want.begin(), want.end());
  const auto after = Wait(store.db->Get({kBoard}));
  if (after.failed()) return 0;
  Check(Keys(after.value()) == want, "the trim kept other records than the highest");
  return 0;
}
