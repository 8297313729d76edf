/*
 * Empties the registered events when a run is reset, through pointers to their clearing functions.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace engine::detail {

namespace {
// Built on first use, so events in other files can register during static initialisation.
std::vector<std::function<void()>*>& Registered() {
  static std::vector<std::function<void()>*> r;
  return r;
}
const bool g_reset = Run::OnReset([] {
  // Clearing listeners may destroy other events, which would change the list during the loop.
  auto copy = Registered();
  for (auto* clear : copy) (*clear)();
});
}  // namespace

void EventRegistry::Add(std::function<void()>* clear) { Registered().push_back(clear); }

void EventRegistry::Remove(std::function<void()>* clear) {
  auto& r = Registered();
  r.erase(std::remove(r.begin(), r.end(), clear), r.end());
}

}  // namespace engine::detail
