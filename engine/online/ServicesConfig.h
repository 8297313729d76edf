#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::online {

// What a fault-plan value asks a stand-in to do.
struct FaultOutcome {
  enum class Kind {
    Ok,     // "ok" (and an absent key)
    Fail,   // "fail", "fail:<msg>", "error:<msg>", "fault:<msg>", "throw:<msg>"
    Hang,   // "hang": never completes
    Delay,  // "delay:<seconds>": succeeds after that much game time
    Value,  // anything else, e.g. an enumeration name or a replacement value
  };
  Kind kind = Kind::Ok;
  std::string verb;     // "fail", "error", "fault", "throw" for Fail
  std::string message;  // text after the colon for Fail (may be empty)
  double seconds = 0;   // for Delay
  std::string raw;      // the value as written
};

// Scripted failures for the local stand-ins: key=value pairs from the services file's "faults",
// the PICKLEBALL-style environment list and repeated --fault switches. Later entries win.
class FaultPlan {
 public:
  // Keys are checked against these when any are given: exact keys, and prefixes that take any
  // suffix (e.g. "rc.value.").
  void AllowKeys(std::vector<std::string> exact, std::vector<std::string> prefixes);

  // "key=value". Returns an empty string when accepted, else why not (nothing is changed).
  std::string Add(const std::string& assignment);
  // A ';'-separated list of assignments; returns the first error.
  std::string AddList(const std::string& list);
  std::string Set(const std::string& key, const std::string& value);
  void Remove(const std::string& key);
  void Clear();

  std::optional<std::string> Get(const std::string& key) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  // The parsed value of a key; Ok when absent. A "delay:" with a bad number reads as Value.
  FaultOutcome Outcome(const std::string& key) const;
  const std::map<std::string, std::string>& values() const { return values_; }

  static FaultOutcome ParseOutcome(const std::string& value);

 private:
  bool Allowed(const std::string& key) const;
  std::map<std::string, std::string> values_;
  std::vector<std::string> exact_, prefixes_;
};

// Which service is local (a stand-in on this machine) and which remote, where the remote ones
// are and the fault plan. Read from a JSON file; anything missing keeps its default, which is
// fully local, so a fresh offline machine works.
class ServicesConfig {
 public:
  ServicesConfig();

  // Merges a JSON file over the current values. A missing file is fine (returns true, logs
  // nothing); an unreadable or malformed one logs an error naming the file and changes nothing.
  bool LoadFile(const std::string& path);
  // Merges a JSON object over the current values (same rules as the file).
  std::string Merge(const nlohmann::json& object);

  // "local" or "remote".
  std::string backendMode() const { return String("backend.mode", "local"); }
  bool backendIsRemote() const { return backendMode() == "remote"; }
  std::string backendBaseUrl() const { return String("backend.baseUrl", ""); }
  // Sub-folder of the data folder that holds the local stand-ins' files.
  std::string backendDataSubdir() const { return String("backend.dataSubdir", "backend"); }
  std::string probeUrl() const { return String("probe.url", ""); }
  // 0 = no time-out.
  double probeTimeoutSeconds() const { return Number("probe.timeoutSeconds", 0); }

  // Dotted path look-ups into the whole document ("ads.mode"); the fallback when absent or of
  // another type.
  std::string String(const std::string& path, const std::string& fallback) const;
  double Number(const std::string& path, double fallback) const;
  bool Bool(const std::string& path, bool fallback) const;
  const nlohmann::json* Find(const std::string& path) const;
  const nlohmann::json& document() const { return doc_; }

  FaultPlan& faults() { return faults_; }
  const FaultPlan& faults() const { return faults_; }

  // The configuration of this run: set up by the executable, read by the services; put back to
  // the defaults when the run is reset (keys allowed in the fault plan are kept).
  static ServicesConfig& Current();

 private:
  nlohmann::json doc_;
  FaultPlan faults_;
};

}  // namespace engine::online
