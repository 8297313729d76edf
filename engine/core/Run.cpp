#include "engine/core/Run.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

struct Run::Systems {
  std::map<std::type_index, std::unique_ptr<System>> owned;
  std::vector<System*> ordered;  // by Order, for the frame hooks
  std::vector<System*> created;  // in order of creation, for the teardown
};

namespace {
std::vector<std::function<void()>>& Resetters() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

Run::Systems& Run::Set() {
  // Never freed: a system going at exit, or a static destroyed after the teardown, may still look
  // one up, and must then find nothing rather than freed memory.
  static Systems* set = new Systems;
  // Left to static destruction, the systems would go in the map's order with the lookups still
  // pointing at them; they go the way Reset takes them instead.
  static struct AtExit {
    ~AtExit() { DestroySystems(); }
  } atExit;
  return *set;
}

void Run::DestroySystems() {
  auto& s = Set();
  ++generation_;
  // Later systems may lean on earlier ones (one made in another's constructor is made first).
  while (!s.created.empty()) {
    System* last = s.created.back();
    s.created.pop_back();
    s.ordered.erase(std::remove(s.ordered.begin(), s.ordered.end(), last), s.ordered.end());
    for (auto it = s.owned.begin(); it != s.owned.end(); ++it)
      if (it->second.get() == last) {
        // Out of the set before it goes, so that nothing it calls on the way finds it.
        std::unique_ptr<System> going = std::move(it->second);
        s.owned.erase(it);
        ++generation_;
        going.reset();
        break;
      }
  }
  s.owned.clear();
  s.ordered.clear();
  ++generation_;
}

void Run::Reset() {
  World::Get().Clear();
  DestroySystems();
  for (auto& r : Resetters()) r();
  Log::ResetListeners();
}

bool Run::OnReset(std::function<void()> resetter) {
  Resetters().push_back(std::move(resetter));
  return true;
}

const std::vector<System*>& Run::systems() { return Set().ordered; }

void Run::Add(std::type_index type, std::unique_ptr<System> system) {
  auto& s = Set();
  System* raw = system.get();
  s.owned[type] = std::move(system);
  ++generation_;
  auto pos = std::upper_bound(s.ordered.begin(), s.ordered.end(), raw,
                              [](System* a, System* b) { return a->Order() < b->Order(); });
  s.ordered.insert(pos, raw);
  s.created.push_back(raw);
}

System* Run::FindByType(std::type_index type) {
  auto& s = Set();
  auto it = s.owned.find(type);
  return it == s.owned.end() ? nullptr : it->second.get();
}

}  // namespace engine
