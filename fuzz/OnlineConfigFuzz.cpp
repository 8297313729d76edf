// What the online layer reads from outside: the services file, fault values, the remote
// configuration's values and the published version. Any bytes must be read or refused.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/online/ServicesConfig.h"
#include "services/AppVersionChecker.h"
#include "services/FbRCManager.h"

// The first byte picks the reader, the rest is its input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: {
      engine::online::ServicesConfig config;
      auto json = nlohmann::json::parse(text, nullptr, false);
      if (json.is_discarded()) return 0;
      config.Merge(json);
      (void)config.backendMode();
      (void)config.probeTimeoutSeconds();
      (void)config.String("ads.mode", "fake");
      (void)config.Number("probe.timeoutSeconds", 0);
      break;
    }
    case 1:
      (void)engine::online::FaultPlan::ParseOutcome(text);
      break;
    case 2: {
      std::string error;
      auto version = AppVersion::Parse(text, &error);
      auto current = AppVersion::Parse("1.0.0", nullptr);
      if (version && current) (void)AppVersion::Compare(*version, *current);
      (void)AppVersionChecker::IsVersionLower("1.0.0", text);
      break;
    }
    case 3: {
      FbRCManager manager;
      manager.configValues["k"] = text;
      (void)manager.GetIntConfigValue("k", 1);
      (void)manager.GetFloatConfigValue("k", 1.f);
      (void)manager.GetBoolConfigValue("k", false);
      (void)manager.GetConfigValue("k");
      break;
    }
  }
  return 0;
}
