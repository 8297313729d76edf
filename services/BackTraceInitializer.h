#pragma once
#include "engine/core/Object.h"
#include "services/CrashReportClient.h"

// Sends the crash service's two test reports when its scene starts: a message and a caught
// exception. Only builds whose diagnostics settings ask for them send them.
class BackTraceInitializer : public engine::Behaviour {
 public:
  BackTraceInitializer() = default;
  // The client to send through; unset: the first one of the loaded scenes.
  engine::Ref<CrashReportClient> backtraceClient;
  void Start() override;
};
