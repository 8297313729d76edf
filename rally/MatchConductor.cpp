/*
 * Holds the one registered conductor beside its owner's life record, and forgets both when the
 * owner is gone or the run resets.
 */
#include "rally/MatchConductor.h"

#include <memory>

#include "engine/core/Run.h"

namespace {
MatchConductor* g_conductor = nullptr;
std::shared_ptr<engine::Life> g_life;
const bool g_reset = engine::Run::OnReset([] {
  g_conductor = nullptr;
  g_life.reset();
});
}  // namespace

MatchConductor* MatchConductor::Instance() {
  (void)g_reset;
  if (!g_conductor) return nullptr;
  if (g_life && !g_life->object) {
    g_conductor = nullptr;
    g_life.reset();
  }
  return g_conductor;
}

void MatchConductor::SetInstance(MatchConductor* conductor, const engine::Object* owner) {
  g_conductor = conductor;
  // Without an owner there is no life to check, so the conductor stays until replaced or reset.
  g_life = owner ? owner->life() : nullptr;
}
