/*
 * Stores and reads a tree of JSON values by path, in a local SQLite table or over a hosted
 * database's REST protocol. A call first passes its path check and the fault plan, then becomes a
 * queued SQLite job or an HTTP request, and its result comes back through a task. Both back ends
 * share the same sort functions, so queries and trims pick records by the same rules. The SQLite
 * side shares one connection among its jobs, opened by the first that runs, while the REST side
 * keeps only its base URL and token.
 */
#include "services/LeaderboardDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Time.h"
#include "engine/online/Http.h"
#include "engine/online/MainThreadDispatcher.h"
#include "engine/online/ServicesConfig.h"
#include "engine/online/Workers.h"
#include "services/OnlineBackend.h"

using engine::online::FaultOutcome;
using engine::online::Promise;
using engine::online::ServiceError;
using engine::online::ServiceException;
using engine::online::Task;
using engine::online::Unit;
using nlohmann::json;
using Children = std::vector<std::pair<std::string, json>>;

std::string PathSegmentProblem(const std::string& segment) {
  // The tests run in order and the first failure is reported. An empty result means the key is
  // good, so callers test the text itself rather than a separate flag.
  if (segment.empty()) return "an empty key";
  if (segment.size() > 128) return "a key longer than 128 bytes";
  // Read as unsigned char because isalnum is undefined for negative values, which bytes above 127
  // would be in a signed char. With '/' refused, one segment can't turn into two levels once the
  // path is joined.
  for (unsigned char c : segment)
    if (!(std::isalnum(c) || c == '_' || c == '-')) return "a key with a character other than letters, digits, '_' and '-'";
  return {};
}

namespace {

// Ranks the types so that values of different types can be ordered without comparing their
// contents. Objects and arrays share the last rank.
int TypeRank(const json& v) {
  if (v.is_null()) return 0;
  if (v.is_boolean()) return 1;
  if (v.is_number()) return 2;
  if (v.is_string()) return 3;
  return 4;
}

}  // namespace

int CompareDbValues(const json& a, const json& b) {
  const int ra = TypeRank(a), rb = TypeRank(b);
  // Type decides before value: the number 5 (rank 2) comes before the string "5" (rank 3), and any
  // number comes after true.
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 1: return int(a.get<bool>()) - int(b.get<bool>());
    case 2: {
      // Every number by its exact value: a long double holds any 64-bit integer and any double
      // exactly. Rounding a large integer to a double would make the order intransitive
      // (2^53 + 1 equal to 2^53.0, which equals 2^53, which is below it), and the sort that
      // relies on it would misplace records.
      static_assert(std::numeric_limits<long double>::digits >= 64);
      const long double x = a.get<long double>(), y = b.get<long double>();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 3: {
      const int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Two nulls, or two values of rank 4, count as equal here; the sort then falls back on the
    // key.
    default: return 0;
  }
}

void SortByChild(Children& children, const std::string& orderBy) {
  // A child that isn't an object, or has no such field, is given null and so sorts first, level
  // with one whose field holds null.
  auto field = [&](const json& node) -> json {
    if (node.is_object()) {
      auto it = node.find(orderBy);
      if (it != node.end()) return *it;
    }
    return nullptr;
  };
  std::stable_sort(children.begin(), children.end(), [&](const auto& x, const auto& y) {
    const int c = CompareDbValues(field(x.second), field(y.second));
    // Equal values are settled by key, so the order doesn't depend on how the children arrived.
    // With scores b=7, a=7, c=3 the result is c, a, b.
    if (c != 0) return c < 0;
    return x.first < y.first;
  });
}

void SortForTrim(Children& children, const std::string& orderBy) {
  // Whole numbers by value, a missing one as 0; a value that is not a whole number cannot be
  // loaded, so it goes first.
  auto rank = [&](const json& node) -> long double {
    // Far below any 64-bit integer, so an unloadable child goes ahead of even the most negative
    // score.
    if (!node.is_object()) return -1e300L;
    auto it = node.find(orderBy);
    if (it == node.end() || it->is_null()) return 0;
    // True for signed and unsigned integers, but not for a float such as 3.0. Scores 2.5, 4,
    // missing and -5 are therefore ordered 2.5, -5, missing, 4.
    if (it->is_number_integer()) return it->get<long double>();
    return -1e300L;
  };
  std::stable_sort(children.begin(), children.end(), [&](const auto& x, const auto& y) {
    const long double a = rank(x.second), b = rank(y.second);
    if (a != b) return a < b;
    return x.first < y.first;
  });
}

std::string DbValueText(const json& v) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // A whole float keeps one decimal, so 12.0 reads "12.0" and can be told from the integer 12,
    // while 0.25 goes to the general format below. The finite test keeps infinities and NaN out of
    // this branch.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return fmt::format("{:.1f}", d);
    return fmt::format("{}", d);
  }
  // Keys come from the stored rows' paths, which need not be UTF-8: replaced, never thrown on.
  return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

engine::online::FaultPlan& Faults() { return engine::online::ServicesConfig::Current().faults(); }

// The fault plan's say on one call: "db.<op>" first, then "db" for every call.
FaultOutcome FaultFor(const std::string& op) {
  // A plan for the single operation wins only if it fails, hangs or delays the call. Ok and Value
  // both leave the decision to the general "db" entry.
  FaultOutcome o = Faults().Outcome("db." + op);
  if (o.kind == FaultOutcome::Kind::Ok || o.kind == FaultOutcome::Kind::Value) o = Faults().Outcome("db");
  return o;
}

// Starts `start` as the fault plan says: failed or never completed without touching the
// database, after a delay in game time, or at once.
template <class T>
Task<T> Guarded(const std::string& op, const LeaderboardDatabase::Path& path, std::function<Task<T>()> start) {
  // Checked before the fault plan is asked, so a bad path fails even when the plan would hang or
  // delay the call.
  for (const auto& segment : path)
    if (std::string why = PathSegmentProblem(segment); !why.empty())
      return Task<T>::FromError(ServiceError{"InvalidPath", fmt::format("Refused {} as a database path", why), {}});
  const FaultOutcome o = FaultFor(op);
  switch (o.kind) {
    case FaultOutcome::Kind::Fail: return Task<T>::FromError(ServiceError{"DatabaseError", o.message, {}});
    // Nothing keeps this promise to resolve it later, so the task stays pending.
    case FaultOutcome::Kind::Hang: return Promise<T>().task();
    case FaultOutcome::Kind::Delay: {
      Promise<T> promise;
      const double due = engine::Time::timeAsDouble() + o.seconds;
      // The check posts itself again until the time is due. It holds only a weak pointer to
      // itself, since a strong one would be a cycle that never frees; the posted closure carries
      // the strong one between frames.
      auto check = std::make_shared<std::function<void()>>();
      *check = [promise, due, start, weak = std::weak_ptr<std::function<void()>>(check)]() {
        // The small tolerance stops a rounding error in the sum from costing one more frame.
        if (engine::Time::timeAsDouble() + 1e-9 >= due) {
          // The caller already holds the outer promise's task, so the result or error of the late
          // start has to be copied over to it.
          start().Then(nullptr, [promise](const Task<T>& t) {
            if (t.succeeded())
              promise.ResolveNow(t.value());
            else
              promise.Reject(t.error());
          });
        } else if (auto self = weak.lock()) {
          engine::online::MainThreadDispatcher::Post([self] { (*self)(); });
        }
      };
      engine::online::MainThreadDispatcher::Post([check] { (*check)(); });
      return promise.task();
    }
    default: return start();
  }
}

// Gives each segment a leading slash: {"a", "b"} becomes "/a/b". An empty path becomes an empty
// string, whose subtree range, from "/" to "0", takes in the whole tree.
std::string Joined(const LeaderboardDatabase::Path& path) {
  std::string out;
  for (const auto& s : path) out += "/" + s;
  return out;
}

// ---------------------------------------------------------------------------------------------
// SQLite: every leaf (a value that is not an object) is one row keyed by its full path
// ("/a/b/c"), so a subtree is a range of keys and a whole-subtree replace is one transaction.

class SqliteDatabase : public LeaderboardDatabase {
 public:
  explicit SqliteDatabase(std::string file) : queue_("leaderboard-db"), state_(std::make_shared<State>()) {
    state_->file = std::move(file);
  }

  Task<Unit> Set(const Path& path, const json& value) override {
    return Guarded<Unit>("set", path, [this, key = Joined(path), value] {
      return Job<Unit>([key, value](SQLite::Database& db) {
        // Rolls back when destroyed without a commit, so an exception in any step below leaves the
        // old subtree in place.
        SQLite::Transaction tx(db);
        RemoveSubtree(db, key);
        // A node is either a value or a parent. Writing "/a/b" must drop a value stored at "/a",
        // or both rows would claim the same node.
        RemoveAncestorLeaves(db, key);
        InsertLeaves(db, key, value);
        tx.commit();
        return Unit{};
      });
    });
  }

  // Removing a path that holds nothing succeeds too, as a delete that matches no row is no error.
  Task<Unit> Remove(const Path& path) override {
    return Guarded<Unit>("remove", path, [this, key = Joined(path)] {
      return Job<Unit>([key](SQLite::Database& db) {
        SQLite::Transaction tx(db);
        RemoveSubtree(db, key);
        tx.commit();
        return Unit{};
      });
    });
  }

  Task<DbSnapshot> Get(const Path& path) override {
    return Guarded<DbSnapshot>("get", path, [this, key = Joined(path)] {
      return Job<DbSnapshot>([key](SQLite::Database& db) { return ReadNode(db, key); });
    });
  }

  Task<DbSnapshot> QueryLast(const Path& path, const std::string& orderBy, int limitToLast) override {
    return Guarded<DbSnapshot>("query", path, [this, key = Joined(path), orderBy, limitToLast] {
      return Job<DbSnapshot>([key, orderBy, limitToLast](SQLite::Database& db) {
        // The whole node is read and then ordered in memory, because the table knows only paths
        // and JSON text and can't sort by a child's value.
        DbSnapshot s = ReadNode(db, key);
        SortByChild(s.children, orderBy);
        const std::size_t keep = static_cast<std::size_t>(std::max(0, limitToLast));
        // The highest are at the end, so the front is cut: 5 children with a limit of 2 lose the
        // first 3. A zero or negative limit leaves no children, though exists keeps what the read
        // found.
        if (s.children.size() > keep) s.children.erase(s.children.begin(), s.children.end() - keep);
        return s;
      });
    });
  }

  Task<int> TrimLowest(const Path& path, const std::string& orderBy, int keep) override {
    return Guarded<int>("trim", path, [this, key = Joined(path), orderBy, keep] {
      return Job<int>([key, orderBy, keep](SQLite::Database& db) {
        // Read, choose and remove in one transaction: no submission can slip in between.
        SQLite::Transaction tx(db);
        DbSnapshot s = ReadNode(db, key);
        SortForTrim(s.children, orderBy);
        int removed = 0;
        // With 12 children and keep at 10, extra is 2 and the two lowest go. A negative keep
        // counts as 0, and a negative extra skips the loop.
        const int extra = static_cast<int>(s.children.size()) - std::max(0, keep);
        for (int i = 0; i < extra; ++i) {
          // Removes the child with all its rows, but counts it once.
          RemoveSubtree(db, key + "/" + s.children[static_cast<std::size_t>(i)].first);
          ++removed;
        }
        tx.commit();
        return removed;
      });
    });
  }

 private:
  // Held by each job as well as by the database object, so the connection and its lock last as
  // long as a job still needs them.
  struct State {
    std::string file;
    std::unique_ptr<SQLite::Database> db;
    std::mutex mutex;
  };

  template <class T>
  Task<T> Job(std::function<T(SQLite::Database&)> work) {
    return queue_.Run<T>([state = state_, work = std::move(work)]() -> T {
      std::lock_guard lock(state->mutex);
      try {
        // Opened by the first job rather than the constructor, so a failure to open reaches the
        // caller as a failed task. The pointer is then still null, and the next job tries again.
        if (!state->db) state->db = OpenFile(state->file);
        return work(*state->db);
      } catch (const SQLite::Exception& e) {
        // Gives SQLite errors the same code as the REST side's. A ServiceException from the work,
        // such as a refused key, isn't caught here and keeps its own code.
        throw ServiceException(ServiceError{"DatabaseError", e.what(), {}});
      }
    });
  }

  static std::unique_ptr<SQLite::Database> OpenFile(const std::string& file) {
    // Never through a link planted in the data folder.
    auto db = std::make_unique<SQLite::Database>(
        file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, 2000);
    // With write-ahead logging, FULL syncs the log at each commit, so a finished write also
    // survives a power cut.
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=FULL");
    // The primary key gives an index in path order, which the range conditions below rely on to
    // avoid scanning the table. The default binary comparison is what makes the "/" and "0" bounds
    // hold.
    db->exec("CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL)");
    return db;
  }

  // The rows below key: from "key/" itself (a row the game never writes, but a file may hold,
  // read as the child with the empty key) up to "key0" ('0' follows '/').
  static void RemoveSubtree(SQLite::Database& db, const std::string& key) {
    // For "/s/a" this takes "/s/a" and "/s/a/x" but spares the siblings "/s/ab" and "/s/a-b": 'b'
    // sorts after '0' and '-' before '/'.
    SQLite::Statement q(db, "DELETE FROM nodes WHERE path = ? OR (path >= ? AND path < ?)");
    q.bind(1, key);
    q.bind(2, key + "/");
    q.bind(3, key + "0");
    q.exec();
  }
  static void RemoveAncestorLeaves(SQLite::Database& db, const std::string& key) {
    SQLite::Statement q(db, "DELETE FROM nodes WHERE path = ?");
    // Walks up one slash at a time: "/a/b/c" deletes "/a/b", then "/a", and stops at the leading
    // slash. Only the exact rows go, so siblings stay.
    for (std::size_t p = key.rfind('/'); p != std::string::npos && p > 0; p = key.rfind('/', p - 1)) {
      q.bind(1, key.substr(0, p));
      q.exec();
      // A statement must be reset before it can be bound and run again.
      q.reset();
    }
  }
  static void InsertLeaves(SQLite::Database& db, const std::string& key, const json& value) {
    // Null writes no row, which is how Set with null becomes a removal. An empty object leaves no
    // row either, so it reads back as a node that doesn't exist.
    if (value.is_null()) return;
    if (value.is_object()) {
      for (auto it = value.begin(); it != value.end(); ++it) {
        // The keys inside the value haven't been checked yet, as the earlier check covers only the
        // path. Throwing here also undoes the removals made before it in the transaction.
        if (std::string why = PathSegmentProblem(it.key()); !why.empty())
          throw ServiceException(ServiceError{"InvalidPath", fmt::format("Refused {} as a database path", why), {}});
        InsertLeaves(db, key + "/" + it.key(), it.value());
      }
      return;
    }
    SQLite::Statement q(db, "INSERT OR REPLACE INTO nodes (path, value) VALUES (?, ?)");
    q.bind(1, key);
    // Stored as JSON text, so the type survives: the string "5" keeps its quotes and the number 5
    // has none. An array is stored whole in one row.
    q.bind(2, value.dump());
    q.exec();
  }
  static DbSnapshot ReadNode(SQLite::Database& db, const std::string& key) {
    // Reads only the rows below key; a value stored at key itself isn't part of the result.
    SQLite::Statement q(db, "SELECT path, value FROM nodes WHERE path >= ? AND path < ? ORDER BY path");
    q.bind(1, key + "/");
    q.bind(2, key + "0");
    json tree = json::object();
    bool any = false;
    while (q.executeStep()) {
      // Cuts the key and its slash: for "/s", the row "/s/u1/score" becomes "u1/score".
      const std::string path = q.getColumn(0).getString().substr(key.size() + 1);
      const std::string stored = q.getColumn(1).getString();
      // A row the game could not have written is passed over, as one that is not JSON: a tree
      // or a value a million levels deep would overflow the stack when copied or shown.
      if (std::count(path.begin(), path.end(), '/') >= engine::kMaxJsonDepth || engine::JsonNestedDeeperThan(stored))
        continue;
      // With exceptions turned off, bad text gives a discarded value, so one broken row doesn't
      // fail the whole read.
      json leaf = json::parse(stored, nullptr, false);
      if (leaf.is_discarded()) continue;
      json* at = &tree;
      std::size_t from = 0;
      // Steps down one level per slash, making objects as needed: "u1/score" creates "u1" and then
      // sets "score" in it.
      for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', from)) {
        json& next = (*at)[path.substr(from, slash - from)];
        // A new entry starts as null, and a file may hold both a value and rows below it. The
        // shorter path is read first, so the deeper rows replace the value.
        if (!next.is_object()) next = json::object();
        at = &next;
        from = slash + 1;
      }
      (*at)[path.substr(from)] = std::move(leaf);
      any = true;
    }
    DbSnapshot s;
    s.exists = any;
    // The JSON object keeps its keys sorted, which gives the children their order by key.
    for (auto it = tree.begin(); it != tree.end(); ++it) s.children.emplace_back(it.key(), it.value());
    return s;
  }

  engine::online::WorkQueue queue_;
  std::shared_ptr<State> state_;
};

// ---------------------------------------------------------------------------------------------
// A hosted realtime database over its REST protocol: <base>/<path>.json with PUT, DELETE and
// GET, ordered queries as orderBy="child"&limitToLast=n. The answer of an ordered query is an
// object (no order), so it is ordered again here as the database orders.

class RestDatabase : public LeaderboardDatabase, public std::enable_shared_from_this<RestDatabase> {
 public:
  RestDatabase(std::string base, std::string token) : base_(std::move(base)), token_(std::move(token)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
  }

  Task<Unit> Set(const Path& path, const json& value) override {
    return Guarded<Unit>("set", path, [this, path, value] {
      // The answer's body is ignored; whether the write succeeded is decided by the HTTP task
      // alone.
      return Request<Unit>("PUT", path, {}, value.dump(), [](const std::string&) { return Unit{}; });
    });
  }
  Task<Unit> Remove(const Path& path) override {
    return Guarded<Unit>("remove", path, [this, path] {
      return Request<Unit>("DELETE", path, {}, {}, [](const std::string&) { return Unit{}; });
    });
  }
  Task<DbSnapshot> Get(const Path& path) override {
    return Guarded<DbSnapshot>("get", path, [this, path] {
      return Request<DbSnapshot>("GET", path, {}, {}, [](const std::string& body) { return Snapshot(body); });
    });
  }
  Task<DbSnapshot> QueryLast(const Path& path, const std::string& orderBy, int limitToLast) override {
    return Guarded<DbSnapshot>("query", path, [this, path, orderBy, limitToLast] {
      // The field name goes into the URL unescaped, so it has to meet the same rules as a path
      // segment.
      if (std::string why = PathSegmentProblem(orderBy); !why.empty())
        return Task<DbSnapshot>::FromError(ServiceError{"InvalidPath", "Refused " + why + " as a database path", {}});
      // %22 is an encoded quotation mark: "score" with a limit of 10 gives
      // orderBy=%22score%22&limitToLast=10.
      const std::string query =
          fmt::format("orderBy=%22{}%22&limitToLast={}", orderBy, std::max(0, limitToLast));
      return Request<DbSnapshot>("GET", path, query, {}, [orderBy, limitToLast](const std::string& body) {
        DbSnapshot s = Snapshot(body);
        SortByChild(s.children, orderBy);
        const std::size_t keep = static_cast<std::size_t>(std::max(0, limitToLast));
        if (s.children.size() > keep) s.children.erase(s.children.begin(), s.children.end() - keep);
        return s;
      });
    });
  }
  // The protocol has no atomic trim: the lowest are read and each removal is awaited; the count
  // is of the removals the server confirmed.
  Task<int> TrimLowest(const Path& path, const std::string& orderBy, int keep) override {
    return Guarded<int>("trim", path, [this, path, orderBy, keep] {
      Promise<int> promise;
      // The removals are sent from a callback that runs after this function has returned, so the
      // callback must keep the object alive.
      auto self = shared_from_this();
      // Asks for all children without an ordered query, because the trim ranks missing and
      // non-integer values differently from the query order.
      Request<DbSnapshot>("GET", path, {}, {}, [](const std::string& body) { return Snapshot(body); })
          .Then(nullptr, [self, promise, path, orderBy, keep](const Task<DbSnapshot>& t) {
            if (t.failed()) {
              promise.Reject(t.error());
              return;
            }
            Children children = t.value().children;
            SortForTrim(children, orderBy);
            const int extra = static_cast<int>(children.size()) - std::max(0, keep);
            // Without this return no removal would be sent, and nothing would ever resolve the
            // promise.
            if (extra <= 0) {
              promise.ResolveNow(0);
              return;
            }
            // Set to the full count before the first request goes out, so early answers can't
            // bring it to zero too soon.
            auto left = std::make_shared<int>(extra);
            auto removed = std::make_shared<int>(0);
            for (int i = 0; i < extra; ++i) {
              Path child = path;
              child.push_back(children[static_cast<std::size_t>(i)].first);
              // The removals don't wait for one another, and their answers may come in any order.
              self->Request<Unit>("DELETE", child, {}, {}, [](const std::string&) { return Unit{}; })
                  .Then(nullptr, [promise, left, removed](const Task<Unit>& d) {
                    if (d.succeeded()) ++*removed;
                    // A failed removal counts down too, so the call still completes: of 3 removals
                    // with one failure, the result is 2.
                    if (--*left == 0) promise.ResolveNow(*removed);
                  });
            }
          });
      return promise.task();
    });
  }

 private:
  static DbSnapshot Snapshot(const std::string& body) {
    // The depth is measured on the text, before a tree is built from it.
    if (engine::JsonNestedDeeperThan(body))
      throw ServiceException(ServiceError{"DatabaseError", "The database answered with JSON nested too deep", {}});
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded())
      throw ServiceException(ServiceError{"DatabaseError", "The database answered with something that is not JSON", {}});
    DbSnapshot s;
    // A JSON null stands for a node that isn't there. A plain value exists but has no children.
    s.exists = !j.is_null();
    // Children whose keys couldn't stand in a path are left out, so the trim can put any child's
    // key into a URL.
    if (j.is_object())
      for (auto it = j.begin(); it != j.end(); ++it)
        if (PathSegmentProblem(it.key()).empty()) s.children.emplace_back(it.key(), it.value());
    return s;
  }

  // Sends one request and hands the body of its answer to parse. A ServiceException thrown by
  // parse becomes a rejected task instead of leaving the callback.
  template <class T>
  Task<T> Request(const std::string& method, const Path& path, const std::string& query, const std::string& body,
                  std::function<T(const std::string&)> parse) {
    engine::online::HttpRequest r;
    r.method = method;
    // The segments have passed the key check, so they need no escaping: {"s", "u1"} ends in
    // "/s/u1.json".
    std::string url = base_ + Joined(path) + ".json";
    std::string q = query;
    // Joined with '&' only after an existing query; with no token the parameter is left out.
    if (!token_.empty()) q += (q.empty() ? "" : "&") + std::string("auth=") + token_;
    if (!q.empty()) url += "?" + q;
    r.url = url;
    r.body = body;
    r.timeoutSeconds = 15;
    r.headers = {{"Content-Type", "application/json"}};
    Promise<T> promise;
    engine::online::Http().Send(std::move(r)).Then(nullptr, [promise, parse](const Task<engine::online::HttpResponse>& t) {
      if (t.failed()) {
        // Callers see one code for any transport failure, with the original message and trace
        // kept.
        promise.Reject(ServiceError{"DatabaseError", t.error().message, t.error().trace});
        return;
      }
      try {
        promise.ResolveNow(parse(t.value().body));
      } catch (const ServiceException& e) {
        promise.Reject(e.error());
      }
    });
    return promise.task();
  }

  std::string base_;
  std::string token_;
};

}  // namespace

std::shared_ptr<LeaderboardDatabase> LeaderboardDatabase::OpenSqlite(const std::string& file) {
  return std::make_shared<SqliteDatabase>(file);
}

std::shared_ptr<LeaderboardDatabase> LeaderboardDatabase::OpenRest(const std::string& baseUrl,
                                                                   const std::string& authToken) {
  return std::make_shared<RestDatabase>(baseUrl, authToken);
}

std::shared_ptr<LeaderboardDatabase> LeaderboardDatabase::Open() {
  auto& config = engine::online::ServicesConfig::Current();
  const std::string url = config.String("leaderboard.databaseUrl", "");
  if (!url.empty()) {
    // A search from position 0 backwards can match only at the start, so each test is for a
    // prefix.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://127.0.0.1", 0) != 0 && url.rfind("http://localhost", 0) != 0) {
      engine::Log::Error("The leaderboard database URL must be https (or a loopback address); the local one is used.");
    } else {
      // The database's secret is kept in a file of its own (readable by this user only), never
      // in the services file or the log.
      std::string token;
      if (const std::string tokenFile = config.String("leaderboard.authTokenFile", ""); !tokenFile.empty()) {
        std::string why;
        if (!engine::safefile::ReadRegular(tokenFile, token, why, 4096))
          engine::Log::Error("Could not read the leaderboard database's token file: " + why);
        while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' ')) token.pop_back();
      }
      return OpenRest(url, token);
    }
  }
  // Reached when no URL is configured and also when the configured one was refused above.
  return OpenSqlite(OnlineBackend::LocalFolder() + "/leaderboard.sqlite3");
}
