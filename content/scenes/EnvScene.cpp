// The "Env" scene: the court and the stadium around it, added on top of the menu, the match and
// Lucky Shot. This builds its look; the per-level dressing swaps its materials later.
#include <cmath>
#include <functional>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Content.h"
#include "content/art/ArtKit.h"
#include "content/art/Palette.h"
#include "content/templates/StadiumTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Volume.h"
#include "engine/ui/Text.h"
#include "stadium/CourtGenerator.h"
#include "stadium/EnvirnmentManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;
namespace pal = palette;

// A regulation court, in metres.
struct CourtSize {
  float halfWidth = 3.048f;     // sidelines
  float halfLength = 6.7056f;   // baselines
  float kitchen = 2.1336f;      // kitchen lines from the net
  float lineWidth = 0.0508f;
  float netPostHeight = 0.914f;
  float netCentreHeight = 0.864f;
  float postOffset = 0.3048f;   // posts stand this far outside the sidelines
};

// The stadium around it.
struct StadiumSize {
  float groundHalfX = 15.f;  // 30 x 40 m of run-off ground
  float groundHalfZ = 20.f;
  float wallX = 9.f;         // the low perimeter wall
  float wallZ = 12.f;
  float wallHeight = 1.f;
  float standStartX = 10.f;
  float standStartZ = 13.2f;
  int rows = 8;
  float rowDepth = 0.9f;
  float rowRise = 0.48f;
  float firstRowHeight = 1.2f;
};

constexpr CourtSize kCourt{};
constexpr StadiumSize kStadium{};
constexpr unsigned kArtSeed = 20240611u;
// Lines sit a hair above the surface and are drawn pulled towards the camera.
constexpr float kLineLift = 0.0015f;

// The backdrop is built again at every point and its shapes never change once made: each object's
// shape is made once per run and given to that object at every load (each object keeps a mesh of
// its own; the materials stay each load's own, since the level's dressing recolours them).
std::shared_ptr<Mesh> Shape(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
  return art::KeptMesh("Env/" + key, make);
}

// A flat horizontal rectangle from (x0, z0) to (x1, z1) at height y, facing up.
void Flat(Mesh& m, int sub, float x0, float z0, float x1, float z1, float y, float uvPerMetre = 0.f) {
  const engine::Vector2 uv = uvPerMetre > 0.f ? engine::Vector2((x1 - x0) * uvPerMetre, (z1 - z0) * uvPerMetre) : engine::Vector2(1);
  m.AddQuad(sub, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, uv);
}

void BuildCourt(Transform* root) {
  // Submesh 0: the two service areas; submesh 1: the two kitchens.
  auto surface = Shape("CourtSurface", [] {
    auto m = std::make_shared<Mesh>();
    m->name = "CourtSurface";
    const float w = kCourt.halfWidth, l = kCourt.halfLength, k = kCourt.kitchen;
    constexpr float uvPerMetre = 0.5f;
    Flat(*m, 0, -w, -l, w, -k, 0.f, uvPerMetre);
    Flat(*m, 0, -w, k, w, l, 0.f, uvPerMetre);
    Flat(*m, 1, -w, -k, w, k, 0.f, uvPerMetre);
    return m;
  });
  auto noise = art::SurfaceNoise(128, 0.06f, kArtSeed);
  auto outer = art::Solid(pal::CourtOuter, "Court_Outer");
  auto kitchen = art::Solid(pal::CourtKitchen, "Court_Kitchen");
  for (auto& m : {outer, kitchen}) {
    m->set_mainTexture(noise);
    m->depthOffset = 1.f;
  }
  art::MeshObject("Court", root, surface, {outer, kitchen}, layers::Court);

  // The ground around the court, 1 mm lower so the court wins inside the lines.
  auto ground = Shape("CourtGround", [] {
    return Mesh::Plane({kStadium.groundHalfX * 2.f, kStadium.groundHalfZ * 2.f}, {kStadium.groundHalfX, kStadium.groundHalfZ});
  });
  auto apron = art::Solid(pal::Apron, "Court_Ground");
  apron->set_mainTexture(art::SurfaceNoise(128, 0.08f, kArtSeed + 1));
  GameObject* g = art::MeshObject("CourtGround", root, ground, {apron}, layers::Ground);
  g->transform()->set_localPosition({0, -0.001f, 0});

  // The concourse beyond, under the stands.
  auto concourse = art::Solid(pal::Concourse, "Concourse");
  concourse->set_mainTexture(art::SurfaceNoise(64, 0.1f, kArtSeed + 2));
  GameObject* c = art::MeshObject("Concourse", root, Shape("Concourse", [] { return Mesh::Plane({160, 160}, {40, 40}); }),
                                  {concourse}, layers::Ground);
  c->transform()->set_localPosition({0, -0.02f, 0});
}

void BuildNet(Transform* root) {
  GameObject* net = GameObject::Create("Net", root);
  net->set_layer(layers::Wall);
  const float half = kCourt.halfWidth + kCourt.postOffset;
  // The top of the net sags from the posts to the centre.
  auto topAt = [&](float x) {
    const float t = x / half;
    return kCourt.netCentreHeight + (kCourt.netPostHeight - kCourt.netCentreHeight) * t * t;
  };
  constexpr int segments = 16;
  constexpr float bottom = 0.03f;
  constexpr float cellsPerMetre = 12.f;
  constexpr float tapeHeight = 0.05f;
  // The netting, or the tape along its top.
  auto sheet = [&](bool tapeBand) {
    auto m = std::make_shared<Mesh>();
    m->name = tapeBand ? "NetTape" : "NetMesh";
    for (int i = 0; i < segments; ++i) {
      const float x0 = -half + 2.f * half * static_cast<float>(i) / segments;
      const float x1 = -half + 2.f * half * static_cast<float>(i + 1) / segments;
      const float t0 = topAt(x0), t1 = topAt(x1);
      if (!tapeBand) {
        m->AddQuad(0, {x0, bottom, 0}, {x0, t0 - tapeHeight, 0}, {x1, t1 - tapeHeight, 0}, {x1, bottom, 0},
                   {(x1 - x0) * cellsPerMetre, (t0 - bottom) * cellsPerMetre});
        continue;
      }
      // The tape is a thin band on both faces.
      for (float side : {-0.006f, 0.006f})
        m->AddQuad(0, {x0, t0 - tapeHeight, side}, {x0, t0, side}, {x1, t1, side}, {x1, t1 - tapeHeight, side});
      m->AddQuad(0, {x0, t0, -0.006f}, {x0, t0, 0.006f}, {x1, t1, 0.006f}, {x1, t1, -0.006f});
    }
    return m;
  };
  auto mesh = Shape("NetMesh", [&] { return sheet(false); });
  auto tape = Shape("NetTape", [&] { return sheet(true); });
  auto weave = art::NetWeave(64, 8);
  auto netMat = art::Solid(pal::NetMesh, "Net");
  netMat->set_mainTexture(weave);
  netMat->transparent = true;
  art::MeshObject("Netting", net->transform(), mesh, {netMat}, layers::Wall);
  art::MeshObject("Tape", net->transform(), tape, {art::Solid(pal::NetTape, "NetTape")}, layers::Wall);
  auto postMat = art::Solid(pal::NetPost, "NetPost");
  for (float side : {-1.f, 1.f}) {
    const char* name = side < 0 ? "PostLeft" : "PostRight";
    GameObject* post = art::MeshObject(name, net->transform(),
                                       Shape(name, [] { return Mesh::Cylinder(0.04f, kCourt.netPostHeight + 0.03f, 16); }),
                                       {postMat}, layers::Wall);
    post->transform()->set_localPosition({side * half, (kCourt.netPostHeight + 0.03f) * 0.5f, 0});
  }
}

void BuildWalls(Transform* root) {
  GameObject* walls = GameObject::Create("Walls", root);
  auto base = art::Solid(pal::WallBase, "Wall");
  auto stripe = art::Solid(pal::WallStripe, "WallStripe");
  const float h = kStadium.wallHeight, t = 0.2f;
  struct Piece {
    Vector3 centre, size;
  };
  const Piece pieces[] = {
      {{0, h * 0.5f, -kStadium.wallZ}, {kStadium.wallX * 2.f + t, h, t}},
      {{0, h * 0.5f, kStadium.wallZ}, {kStadium.wallX * 2.f + t, h, t}},
      {{-kStadium.wallX, h * 0.5f, 0}, {t, h, kStadium.wallZ * 2.f}},
      {{kStadium.wallX, h * 0.5f, 0}, {t, h, kStadium.wallZ * 2.f}},
  };
  int n = 0;
  for (const Piece& p : pieces) {
    const std::string name = "Wall_" + std::to_string(n++);
    GameObject* w = art::MeshObject(name, walls->transform(), Shape(name, [&] { return Mesh::Box(p.size); }), {base}, layers::Wall);
    w->transform()->set_localPosition(p.centre);
    // A bright band along the top, like the sponsor boards of a real venue.
    Vector3 bandSize = p.size + Vector3(0.02f, 0, 0.02f);
    bandSize.y = 0.12f;
    GameObject* b = art::MeshObject("Band", w->transform(), Shape(name + "/Band", [&] { return Mesh::Box(bandSize); }),
                                    {stripe}, layers::Wall);
    b->transform()->set_localPosition({0, h * 0.5f - 0.06f, 0});
  }
}

void BuildLightPoles(Transform* root) {
  GameObject* poles = GameObject::Create("LightPoles", root);
  auto steel = art::Solid(pal::Steel, "Steel");
  auto lamp = art::Solid(pal::Lamp, "Lamp", engine::ShaderKind::Unlit);
  constexpr float height = 17.f;
  const float x = kStadium.standStartX + kStadium.rowDepth * static_cast<float>(kStadium.rows) + 1.f;
  const float z = kStadium.standStartZ + kStadium.rowDepth * static_cast<float>(kStadium.rows) + 1.f;
  int n = 0;
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) {
      const std::string name = "Pole_" + std::to_string(n++);
      GameObject* pole = GameObject::Create(name, poles->transform());
      pole->transform()->set_localPosition({sx * x, 0, sz * z});
      // Turned so the lamps face the court.
      pole->transform()->set_rotation(engine::math::LookRotation(Vector3(-sx, 0, -sz)));
      GameObject* mast = art::MeshObject("Mast", pole->transform(),
                                         Shape(name + "/Mast", [] { return Mesh::Cylinder(0.18f, height, 12); }), {steel},
                                         layers::Wall);
      mast->transform()->set_localPosition({0, height * 0.5f, 0});
      GameObject* frame = art::MeshObject("Frame", pole->transform(),
                                          Shape(name + "/Frame", [] { return Mesh::Box({3.2f, 1.6f, 0.25f}); }), {steel},
                                          layers::Wall);
      frame->transform()->set_localPosition({0, height + 0.6f, 0.25f});
      GameObject* lamps = art::MeshObject("Lamps", pole->transform(),
                                          Shape(name + "/Lamps", [] { return Mesh::Box({2.9f, 1.3f, 0.05f}); }), {lamp},
                                          layers::Wall);
      lamps->transform()->set_localPosition({0, height + 0.6f, 0.4f});
    }
}

// Two clock boards in opposite corners, facing the court; their texts start at "0:0".
void BuildScoreboards(Transform* root) {
  auto frame = art::Solid(pal::WallBase, "Scoreboard");
  auto stand = art::Solid(pal::Steel, "Steel");
  constexpr float width = 3.2f, height = 1.3f, centreY = 2.4f, x = 6.4f;
  const float z = kStadium.wallZ + 0.7f;
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? 1.f : -1.f;
    const std::string name = "Scoreboard" + std::to_string(i + 1);
    GameObject* board = GameObject::Create(name, root);
    board->transform()->SetPositionAndRotation({side * x, centreY, side * z}, engine::math::Euler(0, i == 0 ? 0.f : 180.f, 0));
    art::MeshObject("Board", board->transform(), Shape(name + "/Board", [] { return Mesh::Box({width, height, 0.2f}); }),
                    {frame}, layers::Wall);
    GameObject* leg = art::MeshObject("Leg", board->transform(),
                                      Shape(name + "/Leg", [] { return Mesh::Cylinder(0.08f, centreY, 10); }), {stand},
                                      layers::Wall);
    leg->transform()->set_localPosition({0, -centreY * 0.5f, 0.05f});
    // The board's face is its -z side, towards the court.
    GameObject* face = GameObject::Create("Face", board->transform());
    face->transform()->set_localPosition({0, 0, -0.11f});
    constexpr float unitsPerMetre = 100.f;
    face->transform()->set_localScale(engine::Vector3(1.f / unitsPerMetre));
    auto* rect = engine::RectTransform::Of(face);
    rect->set_sizeDelta({(width - 0.2f) * unitsPerMetre, (height - 0.2f) * unitsPerMetre});
    face->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    GameObject* label = GameObject::Create("TimerText", face->transform());
    engine::RectTransform::Of(label)->Stretch();
    auto* text = label->AddComponent<engine::Text>("0:0");
    text->fontSize = 80.f;
    text->color = pal::Accent;
    text->raycastTarget = false;
  }
}

void BuildSky(Transform* root) {
  // A dome coloured from the horizon up, drawn unlit so it reads as air, not a surface.
  auto coloured = [](int segments, int rings) {
    auto m = Mesh::Sphere(300.f, segments, rings);
    for (auto& v : m->vertices) {
      const float up = engine::math::Clamp01(v.position.y / 300.f);
      v.color = glm::mix(pal::SkyHorizon, pal::SkyTop, std::sqrt(up));
    }
    return m;
  };
  auto dome = Shape("Sky", [&] { return coloured(32, 16); });
  GameObject* sky =
      art::MeshObject("Sky", root, dome, {art::Solid(engine::colors::White, "Sky", engine::ShaderKind::VertexColor)}, 0);
  // Only a strip of it shows above the stands: the lowest level draws a coarser dome.
  sky->GetComponent<engine::MeshFilter>()->simpleMesh = Shape("SkySimple", [&] { return coloured(12, 8); });
}

void BuildEnv() {
  GameObject* env = GameObject::Create("CourtGenerator");
  Transform* root = env->transform();
  BuildSky(root);
  BuildCourt(root);
  BuildNet(root);
  BuildWalls(root);
  BuildLightPoles(root);
  BuildScoreboards(root);

  GameObject* sun = GameObject::Create("Sun", root);
  auto* light = sun->AddComponent<engine::Light>();
  light->color = engine::Rgb(0xFFF4E0);
  light->intensity = 0.8f;
  sun->transform()->set_rotation(engine::math::Euler(52, -35, 0));
  // Shadows where the game is played: the court and the run-off around it.
  light->shadowCentre = engine::Vector3(0);
  light->shadowRadius = 12.f;
  engine::RenderSettings::set_ambientLight(engine::Rgb(0x7A8599));

  // Depth of field for the pause and the menus, off until asked for.
  auto profile = std::make_shared<engine::VolumeProfile>();
  profile->depthOfField = std::make_shared<engine::DepthOfField>();
  profile->depthOfField->focusDistance = 6.f;
  GameObject* volume = GameObject::Create("GlobalVolume", root);
  auto* globalVolume = volume->AddComponent<engine::Volume>(profile);

  // The level's dressing: stands, court colours, clocks, and the stadium a moment later.
  auto* generator = env->AddComponent<CourtGenerator>();
  generator->globalVolume = globalVolume;
  generator->frontPrefab = engine::Resources::Load<engine::Template>(templates::kFrontStand);
  generator->sidePrefab = engine::Resources::Load<engine::Template>(templates::kSideStand);
  generator->courtMaterial = root->Find("Court")->gameObject()->GetComponent<engine::MeshRenderer>();
  generator->courtGround = root->Find("CourtGround")->gameObject()->GetComponent<engine::MeshRenderer>();
  std::vector<engine::Text*> clocks;
  for (engine::Text* text : env->GetComponentsInChildren<engine::Text>(true))
    if (text->gameObject()->name() == "TimerText") clocks.push_back(text);
  if (clocks.size() > 0) generator->timerTxt1 = clocks[0];
  if (clocks.size() > 1) generator->timerTxt2 = clocks[1];
  GameObject::Create("EnvirnmentManager", root)->AddComponent<EnvirnmentManager>();
}

}  // namespace

void RegisterEnvScene() { engine::SceneManager::Register(kEnvScene, BuildEnv); }

}  // namespace content
