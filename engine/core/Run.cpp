#include "engine/core/Run.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct SystemSet {
  std::map<std::type_index, std::unique_ptr<System>> owned;
  std::vector<System*> ordered;
};
SystemSet& Systems() {
  static SystemSet s;
  return s;
}
std::vector<std::function<void()>>& Resetters() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void Run::Reset() {
  World::Get().Clear();
  auto& s = Systems();
  ++generation_;
  // Systems go in reverse order of creation: later ones may lean on earlier ones.
  while (!s.ordered.empty()) {
    System* last = s.ordered.back();
    s.ordered.pop_back();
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
  ++generation_;
  for (auto& r : Resetters()) r();
  Log::ResetListeners();
}

bool Run::OnReset(std::function<void()> resetter) {
  Resetters().push_back(std::move(resetter));
  return true;
}

const std::vector<System*>& Run::systems() { return Systems().ordered; }

void Run::Add(std::type_index type, std::unique_ptr<System> system) {
  auto& s = Systems();
  System* raw = system.get();
  s.owned[type] = std::move(system);
  ++generation_;
  auto pos = std::upper_bound(s.ordered.begin(), s.ordered.end(), raw,
                              [](System* a, System* b) { return a->Order() < b->Order(); });
  s.ordered.insert(pos, raw);
}

System* Run::FindByType(std::type_index type) {
  auto& s = Systems();
  auto it = s.owned.find(type);
  return it == s.owned.end() ? nullptr : it->second.get();
}

}  // namespace engine
