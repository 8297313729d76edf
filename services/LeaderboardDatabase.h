#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/online/Task.h"

// A realtime JSON database as the leaderboard reaches it: a tree of nodes addressed by paths of
// child keys. Every call completes on the main thread, at the earliest at the next frame, and
// every path segment is checked first (a bad one fails the call and touches nothing).
//
// Two back ends answer: an SQLite file in the data folder (the default; one transaction per
// call, so a kill mid-write keeps the old or the new state), and a hosted database spoken to by
// its REST protocol when the services configuration names its URL ("leaderboard.databaseUrl").
struct DbSnapshot {
  bool exists = false;
  // The node's children in the database's order (by key, or as the query ordered them).
  std::vector<std::pair<std::string, nlohmann::json>> children;
};

class LeaderboardDatabase {
 public:
  using Path = std::vector<std::string>;
  virtual ~LeaderboardDatabase() = default;

  // Replaces the whole subtree at path with value (null removes it).
  virtual engine::online::Task<engine::online::Unit> Set(const Path& path, const nlohmann::json& value) = 0;
  virtual engine::online::Task<engine::online::Unit> Remove(const Path& path) = 0;
  // The node's children by key.
  virtual engine::online::Task<DbSnapshot> Get(const Path& path) = 0;
  // The children ordered by the value of their child `orderBy` (missing, false, true, numbers,
  // strings, objects; ties by key), keeping the last `limitToLast` of that order.
  virtual engine::online::Task<DbSnapshot> QueryLast(const Path& path, const std::string& orderBy,
                                                     int limitToLast) = 0;
  // Removes the lowest children by their whole-number `orderBy` (missing = 0; one that is not a
  // whole number lowest of all; ties by key) until at most `keep` are left, in one step; the
  // number actually removed.
  virtual engine::online::Task<int> TrimLowest(const Path& path, const std::string& orderBy, int keep) = 0;

  // The database of this run: the hosted one when the configuration names its URL, else the
  // SQLite file <data>/backend/leaderboard.sqlite3.
  static std::shared_ptr<LeaderboardDatabase> Open();
  static std::shared_ptr<LeaderboardDatabase> OpenSqlite(const std::string& file);
  static std::shared_ptr<LeaderboardDatabase> OpenRest(const std::string& baseUrl, const std::string& authToken);
};

// A key that may stand in a path: 1 to 128 bytes of letters, digits, '_' and '-'. Empty when
// good, else why not.
std::string PathSegmentProblem(const std::string& segment);

// The database's order of two child values (the value of the ordering child; null = missing).
// Negative, zero or positive.
int CompareDbValues(const nlohmann::json& a, const nlohmann::json& b);
// Orders children as an ordered query does (value of `orderBy`, then key).
void SortByChild(std::vector<std::pair<std::string, nlohmann::json>>& children, const std::string& orderBy);
// Orders children as the trim removes them, lowest first.
void SortForTrim(std::vector<std::pair<std::string, nlohmann::json>>& children, const std::string& orderBy);
// A value as the snapshot gives it as text: integers in decimal, floats in shortest form,
// booleans "True"/"False", strings as they are; empty for null.
std::string DbValueText(const nlohmann::json& v);
