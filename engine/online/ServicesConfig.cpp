/*
 * Keeps the services settings as one JSON document over built-in defaults, together with a plan of
 * faults by key. LoadFile reads a file and passes it to Merge, which checks the faults before it
 * lays the object over the document; Find walks that document for the typed getters, which fall
 * back on a missing or mistyped entry. FaultPlan stores outcomes as text and parses them again in
 * Outcome. Current gives the run's shared instance, which a run reset puts back to the defaults.
 */
#include "engine/online/ServicesConfig.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/SafeFile.h"
#include "engine/core/JsonDepth.h"

namespace engine::online {

namespace {
// A services file is a few hundred bytes; a large one is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

nlohmann::json Defaults() {
  return nlohmann::json{
      {"backend", {{"mode", "local"}, {"baseUrl", ""}, {"dataSubdir", "backend"}}},
      {"probe", {{"url", ""}, {"timeoutSeconds", 15}}},
      {"faults", nlohmann::json::object()},
  };
}

// Objects merge key by key and other values replace what was there: {"probe": {"url": "x"}} over
// the defaults changes url and keeps timeoutSeconds at 15, while a null replaces the entry rather
// than removing it.
void MergeInto(nlohmann::json& into, const nlohmann::json& from) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it.value().is_object() && into.contains(it.key()) && into[it.key()].is_object())
      MergeInto(into[it.key()], it.value());
    else
      into[it.key()] = it.value();
  }
}
}  // namespace

void FaultPlan::AllowKeys(std::vector<std::string> exact, std::vector<std::string> prefixes) {
  exact_ = std::move(exact);
  prefixes_ = std::move(prefixes);
}

// With both lists empty each key passes. A prefix needs something after it: "net." allows "net.a"
// but not "net." itself.
bool FaultPlan::Allowed(const std::string& key) const {
  if (exact_.empty() && prefixes_.empty()) return true;
  for (const auto& k : exact_)
    if (k == key) return true;
  for (const auto& p : prefixes_)
    if (key.size() > p.size() && key.compare(0, p.size(), p) == 0) return true;
  return false;
}

std::string FaultPlan::Set(const std::string& key, const std::string& value) {
  if (key.empty()) return "A fault needs a key before '='";
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
      return fmt::format("The fault key '{}' may hold only letters, digits, '.', '_' and '-'", key);
  if (!Allowed(key)) return fmt::format("Unknown fault key '{}'", key);
  // ParseOutcome turns a bad delay into a plain Value, so "delay:abc" is caught here by its
  // prefix.
  const FaultOutcome o = ParseOutcome(value);
  if (value.rfind("delay:", 0) == 0 && o.kind != FaultOutcome::Kind::Delay)
    return fmt::format("The fault '{}' needs a delay in seconds (delay:<s>, 0 or more)", key);
  values_[key] = value;
  return {};
}

// The first '=' splits, so the value may hold more of them: "a = fail:x=y" sets a to "fail:x=y".
std::string FaultPlan::Add(const std::string& assignment) {
  const auto eq = assignment.find('=');
  if (eq == std::string::npos) return fmt::format("A fault is written key=value, not '{}'", assignment);
  return Set(Trim(assignment.substr(0, eq)), Trim(assignment.substr(eq + 1)));
}

// Stops at the first bad item and gives its reason; items before it stay set.
std::string FaultPlan::AddList(const std::string& list) {
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ';')) {
    if (Trim(item).empty()) continue;
    if (std::string e = Add(item); !e.empty()) return e;
  }
  return {};
}

void FaultPlan::Remove(const std::string& key) { values_.erase(key); }
void FaultPlan::Clear() { values_.clear(); }

std::optional<std::string> FaultPlan::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

FaultOutcome FaultPlan::Outcome(const std::string& key) const {
  auto v = Get(key);
  return v ? ParseOutcome(*v) : FaultOutcome{};
}

FaultOutcome FaultPlan::ParseOutcome(const std::string& value) {
  FaultOutcome o;
  o.raw = value;
  if (value.empty() || value == "ok") return o;
  if (value == "hang") {
    o.kind = FaultOutcome::Kind::Hang;
    return o;
  }
  // Without a colon, substr takes the whole text as the verb. "fail:a:b" gives the verb fail and
  // the message "a:b".
  const auto colon = value.find(':');
  const std::string verb = value.substr(0, colon);
  if (verb == "fail" || verb == "error" || verb == "fault" || verb == "throw") {
    o.kind = FaultOutcome::Kind::Fail;
    o.verb = verb;
    o.message = colon == std::string::npos ? std::string() : value.substr(colon + 1);
    return o;
  }
  if (verb == "delay" && colon != std::string::npos) {
    const std::string num = value.substr(colon + 1);
    double s = 0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), s);
    // The number must fill the rest of the text, so "delay:1.5s" is no delay; from_chars also
    // accepts inf and nan, which isfinite turns away.
    if (ec == std::errc() && p == num.data() + num.size() && std::isfinite(s) && s >= 0) {
      o.kind = FaultOutcome::Kind::Delay;
      o.seconds = s;
      return o;
    }
  }
  o.kind = FaultOutcome::Kind::Value;
  return o;
}

ServicesConfig::ServicesConfig() : doc_(Defaults()) {}

std::string ServicesConfig::Merge(const nlohmann::json& object) {
  if (!object.is_object()) return "the services configuration must be a JSON object";
  nlohmann::json faults;
  if (object.contains("faults")) {
    if (!object["faults"].is_object()) return "\"faults\" must be an object of key: value texts";
    // Faults go into a copy first, so one bad entry leaves both the plan and the document as they
    // were.
    FaultPlan trial = faults_;
    for (auto it = object["faults"].begin(); it != object["faults"].end(); ++it) {
      if (!it.value().is_string()) return fmt::format("the fault '{}' must be a text", it.key());
      if (std::string e = trial.Set(it.key(), it.value().get<std::string>()); !e.empty()) return e;
    }
    faults_ = std::move(trial);
  }
  MergeInto(doc_, object);
  return {};
}

bool ServicesConfig::LoadFile(const std::string& path) {
  // A missing file counts as success and changes nothing.
  if (!safefile::Exists(path)) return true;
  std::string text, why;
  if (!safefile::ReadRegular(path, text, why, kMaxFileBytes)) {
    Log::Error(fmt::format("The services configuration {} could not be read ({}); using the defaults.", path, why));
    return false;
  }
  // Text nested too deep gets the same discarded value that parse gives with exceptions off, so
  // one check covers both.
  nlohmann::json j = JsonNestedDeeperThan(text) ? nlohmann::json(nlohmann::json::value_t::discarded)
                                                 : nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error(fmt::format("The services configuration {} is not valid JSON; using the defaults.", path));
    return false;
  }
  if (std::string e = Merge(j); !e.empty()) {
    Log::Error(fmt::format("The services configuration {} was not used: {}.", path, e));
    return false;
  }
  return true;
}

// "probe.url" steps through probe to url. An empty path gives the whole document. The pointer
// leads into doc_, so don't keep it across a Merge.
const nlohmann::json* ServicesConfig::Find(const std::string& path) const {
  const nlohmann::json* node = &doc_;
  std::stringstream in(path);
  std::string part;
  while (std::getline(in, part, '.')) {
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

std::string ServicesConfig::String(const std::string& path, const std::string& fallback) const {
  const auto* n = Find(path);
  return n && n->is_string() ? n->get<std::string>() : fallback;
}

double ServicesConfig::Number(const std::string& path, double fallback) const {
  const auto* n = Find(path);
  return n && n->is_number() ? n->get<double>() : fallback;
}

bool ServicesConfig::Bool(const std::string& path, bool fallback) const {
  const auto* n = Find(path);
  return n && n->is_boolean() ? n->get<bool>() : fallback;
}

namespace {
ServicesConfig& Storage() {
  // A function-local static is built on first use, so it is ready even during another file's
  // static initialisation.
  static ServicesConfig config;
  return config;
}
const bool g_reset = Run::OnReset([] {
  ServicesConfig& c = Storage();
  // The plan is carried over, emptied of its values, because the new configuration would otherwise
  // lose the keys set by AllowKeys.
  FaultPlan kept = c.faults();
  kept.Clear();
  c = ServicesConfig();
  c.faults() = kept;
});
}  // namespace

ServicesConfig& ServicesConfig::Current() { return Storage(); }

}  // namespace engine::online
