#pragma once
#include <string>
#include <vector>

// Sets up the run's services configuration: which back end is local and which remote, and the
// scripted faults of the local stand-ins.
class OnlineServices {
 public:
  // The environment list of faults ("key=value;key=value").
  static constexpr const char* kFaultsVariable = "PICKLEBALL_FAULTS";

  // Registers the fault keys the stand-ins understand, so a typo is refused.
  static void RegisterFaultKeys();
  // Reads `servicesFile` (when empty: "services.json" in the data folder), then the environment
  // list, then `faults` (each "key=value", later ones win). Returns why a fault was refused, or "".
  static std::string Configure(const std::string& servicesFile, const std::vector<std::string>& faults);
};
