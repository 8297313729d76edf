#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstances.h"
#include "stadium/CrowdFigures.h"
#include "stadium/CrowdReactions.h"

using namespace engine;

namespace {

bool g_move = false;

// A stadium's crowd: its sections of seated figures (a body and a head each, as the stands
// build them), every spectator reacting on its own.
void BuildCrowd(int sections, int perSection) {
  auto figure = std::make_shared<Mesh>();
  figure->Append(*Mesh::Capsule(0.2f, 0.75f, 8), glm::translate(glm::mat4(1), Vector3(0, 0.45f, 0)), 0);
  figure->Append(*Mesh::Sphere(0.12f, 8, 6), glm::translate(glm::mat4(1), Vector3(0, 0.95f, 0)), 0);
  for (int s = 0; s < sections; ++s) {
    auto* go = GameObject::Create("Crowd");
    auto* copies = go->AddComponent<MeshInstances>();
    copies->mesh = figure;
    for (int i = 0; i < perSection; ++i) {
      const Vector3 seat(static_cast<float>(i % 30) * 0.6f, static_cast<float>(i / 30) * 0.45f, static_cast<float>(s) * 10.f);
      copies->instances.push_back({glm::translate(glm::mat4(1), seat)});
    }
    go->AddComponent<CrowdReactions>();
    go->AddComponent<CrowdFigures>()->moveWhenNotDrawn = g_move;
  }
}

// One frame of the game's 520 spectators (two end stands of 120, four side sections of 70):
// arg 0 only their reactions, arg 1 also the figures placed as a drawn frame does.
void BM_CrowdFrame(benchmark::State& state) {
  Run::Reset();
  Application::SetHeadless(true);
  Random::InitState(1);
  g_move = state.range(0) != 0;
  BuildCrowd(2, 120);
  BuildCrowd(4, 70);
  Loop::Frame(1.0 / 60.0);
  for (auto _ : state) Loop::Frame(1.0 / 60.0);
  state.counters["spectators"] = 520;
  Run::Reset();
}
BENCHMARK(BM_CrowdFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame of an empty world, for scale.
void BM_EmptyFrame(benchmark::State& state) {
  Run::Reset();
  Application::SetHeadless(true);
  Loop::Frame(1.0 / 60.0);
  for (auto _ : state) Loop::Frame(1.0 / 60.0);
  Run::Reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
