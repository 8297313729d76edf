/*
 * Fills the run's services configuration from a file, the environment and the caller's list, in
 * that order, after telling the fault plan which keys it may accept.
 */
#include "services/OnlineServices.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/online/ServicesConfig.h"

namespace {
// Keys taken as written, and families of keys that take any suffix (a config key, an ad kind).
const std::vector<std::string> kFaultKeys = {
    "reachability", "probe",       "dependency",  "signin",     "analytics", "rc.instance",
    "rc.settings",  "rc.fetch",    "rc.activate", "db",         "ads.init",
};
// With "rc.value." listed, a key such as "rc.value.speed" is accepted without an entry of its own.
const std::vector<std::string> kFaultPrefixes = {"rc.getvalue.", "rc.value.", "db.", "ads.", "crash."};
}  // namespace

void OnlineServices::RegisterFaultKeys() {
  engine::online::ServicesConfig::Current().faults().AllowKeys(kFaultKeys, kFaultPrefixes);
}

std::string OnlineServices::Configure(const std::string& servicesFile, const std::vector<std::string>& faults) {
  // Comes first because the plan checks keys as faults are added.
  RegisterFaultKeys();
  auto& config = engine::online::ServicesConfig::Current();
  config.LoadFile(servicesFile.empty() ? engine::Application::persistentDataPath() + "/services.json" : servicesFile);
  if (const char* env = std::getenv(kFaultsVariable); env && *env)
    if (std::string e = config.faults().AddList(env); !e.empty()) return fmt::format("{}: {}", kFaultsVariable, e);
  // Stops at the first refusal; faults added before it stay in place.
  for (const auto& f : faults)
    if (std::string e = config.faults().Add(f); !e.empty()) return e;
  return {};
}
