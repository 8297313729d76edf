/*
 * Keeps the newest woken UIManager for Instance(), and drops it when the run resets.
 */
#include "match/UIManager.h"

#include "engine/core/Run.h"

namespace {
engine::Ref<UIManager> g_instance;
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });
}  // namespace

UIManager* UIManager::Instance() { return g_instance.get(); }

void UIManager::Awake() { g_instance = this; }
