#include "engine/core/Loop.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
bool g_inFrame = false;
void (*g_fixedStepObserver)(double) = nullptr;

// Each hook calls the systems as they stood when it began (one made during a hook joins at the
// next). The lists are taken again only when the set has changed since, or a system was first
// seen to leave a hook as it is (it is left out of that hook's list from then on); a hook reached
// again from inside a hook takes its own copy of every system, since the kept lists may not
// change under the outer one.
constexpr int kHooks = 7;
std::vector<System*> g_hookSystems[kHooks];
std::uint64_t g_systemsTaken = 0;
std::uint64_t g_hooksLeftSeen = 0;
int g_systemsInUse = 0;

template <int Slot, class F>
void ForSystems(F f) {
  static_assert(Slot >= 0 && Slot < kHooks);
  if (g_systemsInUse > 0) {
    const std::vector<System*> systems = Run::systems();
    for (System* s : systems) f(s);
    return;
  }
  if (g_systemsTaken != Run::systemsGeneration() || g_hooksLeftSeen != System::hooksLeftFound()) {
    const std::vector<System*>& all = Run::systems();
    for (int h = 0; h < kHooks; ++h) {
      g_hookSystems[h].clear();
      for (System* s : all)
        if (!s->LeavesHook(static_cast<std::uint8_t>(1u << h))) g_hookSystems[h].push_back(s);
    }
    g_systemsTaken = Run::systemsGeneration();
    g_hooksLeftSeen = System::hooksLeftFound();
  }
  struct InUse {
    InUse() { ++g_systemsInUse; }
    ~InUse() { --g_systemsInUse; }
  } inUse;
  for (System* s : g_hookSystems[Slot]) f(s);
}
}  // namespace

void Loop::SetFixedStepObserver(void (*observer)(double)) { g_fixedStepObserver = observer; }

void Loop::Frame(double unscaledDelta) {
  World& w = World::Get();
  g_inFrame = true;
  Time::BeginFrame(unscaledDelta);
  MainThread::Drain();
  ForSystems<0>([](System* s) { s->BeginFrame(); });

  w.RunStart();
  while (Time::BeginFixedStep()) {
    const auto stepStart = g_fixedStepObserver ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    Routines::NoteFixedStep();
    w.RunFixedUpdate();
    ForSystems<1>([](System* s) { s->FixedStep(); });
    Routines::RunFixedStep();
    Time::EndFixedStep();
    w.RunStart();
    if (g_fixedStepObserver)
      g_fixedStepObserver(std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count());
  }

  w.RunStart();
  w.RunUpdate();
  Routines::RunFrame();
  w.RunDelayedCalls();
  ForSystems<2>([](System* s) { s->AfterRoutines(); });
  ForSystems<3>([](System* s) { s->BeforeLateUpdate(); });
  w.RunLateUpdate();
  ForSystems<4>([](System* s) { s->AfterLateUpdate(); });
  ForSystems<5>([](System* s) { s->Render(); });
  Routines::RunEndOfFrame();

  w.FlushDestroys();
  SceneManager::ApplyPendingLoads();
  w.FlushDestroys();
  ForSystems<6>([](System* s) { s->EndOfFrame(); });
  g_inFrame = false;
}

bool Loop::inFrame() { return g_inFrame; }

void Loop::RunFor(double seconds, double frameStep) {
  double elapsed = 0;
  while (elapsed + 1e-9 < seconds && !Application::isQuitRequested()) {
    Frame(frameStep);
    elapsed += frameStep;
  }
}

void Loop::Shutdown() { World::Get().ApplicationQuit(); }

}  // namespace engine
