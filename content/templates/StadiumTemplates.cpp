// The stands around the court: the end and side pieces that the court dresser places and
// pictures for each level, and each level's outer stadium bowl with its flags, ground trim and
// court lines, coloured by the level's material set.
#include "content/templates/StadiumTemplates.h"

#include <functional>
#include <map>
#include <random>
#include <tuple>

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Content.h"
#include "content/art/ArtKit.h"
#include "content/art/Palette.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "stadium/CourtShaders.h"
#include "stadium/CrowdFigures.h"
#include "stadium/CrowdReactions.h"
#include "stadium/Env.h"
#include "stadium/MeshPart.h"
#include "stadium/SideMeshes.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace pal = palette;

// The stands' and the stadium's meshes never change once built, so every load of the backdrop shares
// one copy for the run instead of rebuilding thousands of boxes at each point.
std::shared_ptr<Mesh> Cached(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
  return art::KeptMesh(key, make);
}

// A rectangle facing along normal, "up" as the viewer sees it, with its own texture corners.
void Face(Mesh& m, int sub, const Vector3& centre, const Vector3& normal, const Vector3& up, float halfW, float halfH,
          const Vector2& uv0 = Vector2(0), const Vector2& uv1 = Vector2(1)) {
  if (static_cast<int>(m.submeshes.size()) <= sub) m.submeshes.resize(static_cast<size_t>(sub) + 1);
  const Vector3 right = glm::cross(normal, up);
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vector3 r = right * halfW, u = up * halfH;
  m.vertices.push_back({centre - r - u, normal, {uv0.x, uv0.y}, engine::colors::White});
  m.vertices.push_back({centre - r + u, normal, {uv0.x, uv1.y}, engine::colors::White});
  m.vertices.push_back({centre + r + u, normal, {uv1.x, uv1.y}, engine::colors::White});
  m.vertices.push_back({centre + r - u, normal, {uv1.x, uv0.y}, engine::colors::White});
  auto& idx = m.submeshes[static_cast<size_t>(sub)];
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Block(Mesh& m, int sub, const Vector3& centre, const Vector3& size) {
  static const auto unit = Mesh::Box(Vector3(1));
  m.Append(*unit, glm::scale(glm::translate(glm::mat4(1), centre), size), sub);
}

// The near stands: rows of seats whose faces carry the level's seat picture.
struct NearStand {
  int rows = 5;
  float rowRise = 0.45f;
  float rowDepth = 0.8f;
  float firstRowTop = 0.9f;
  float metresPerPicture = 8.f;  // along the rows, one seat picture of 16 seats
  int bandsPerPicture = 4;       // rows of seats in one picture
};
constexpr NearStand kNear{};
constexpr int kEndPeople = 120;
constexpr int kSidePeople = 70;
constexpr unsigned kCrowdSeed = 20240611u;

// Seating faces (submesh 0), walking treads (1) and the stand's body (2), rising from the
// front edge at depth 0 towards +depth. Along: the stand's length axis; out: towards the back.
void StandRows(Mesh& m, const Vector3& origin, const Vector3& along, const Vector3& out, float length, int firstRow,
               int rows, float firstTop) {
  const Vector3 up(0, 1, 0);
  for (int r = 0; r < rows; ++r) {
    const float top = firstTop + kNear.rowRise * static_cast<float>(r);
    const float bottom = r == 0 ? 0.f : top - kNear.rowRise;
    const float d0 = kNear.rowDepth * static_cast<float>(r);
    const int band = (firstRow + r) % kNear.bandsPerPicture;
    const float u1 = length / kNear.metresPerPicture;
    const Vector2 v(static_cast<float>(band) / kNear.bandsPerPicture, static_cast<float>(band + 1) / kNear.bandsPerPicture);
    const Vector3 frontCentre = origin + out * d0 + up * ((top + bottom) * 0.5f);
    Face(m, 0, frontCentre, -out, up, length * 0.5f, (top - bottom) * 0.5f, {0, v.x}, {u1, v.y});
    const Vector3 treadCentre = origin + out * (d0 + kNear.rowDepth * 0.5f) + up * top;
    Face(m, 1, treadCentre, up, out, length * 0.5f, kNear.rowDepth * 0.5f, Vector2(0), {u1, 1});
    // The body behind the face, a hair inside it so the picture stays on top.
    const Vector3 size = glm::abs(along) * (length + 0.02f) + glm::abs(out) * (kNear.rowDepth - 0.02f) +
                         up * (top - 0.02f);
    Block(m, 2, origin + out * (d0 + kNear.rowDepth * 0.5f + 0.01f) + up * ((top - 0.02f) * 0.5f), size);
  }
}

// One spectator sitting at the origin: a body, then a head from the returned vertex on.
std::pair<std::shared_ptr<Mesh>, int> Figure(bool simple) {
  static const auto fullBody = Mesh::Capsule(0.2f, 0.75f, 8);
  static const auto fullHead = Mesh::Sphere(0.12f, 8, 6);
  static const auto simpleBody = Mesh::Cylinder(0.19f, 0.7f, 3);
  static const auto simpleHead = Mesh::Sphere(0.12f, 3, 2);
  const auto& body = simple ? simpleBody : fullBody;
  const auto& head = simple ? simpleHead : fullHead;
  auto figure = Cached(simple ? "CrowdFigureSimple" : "CrowdFigure", [&] {
    auto m = std::make_shared<Mesh>();
    m->name = simple ? "CrowdFigureSimple" : "CrowdFigure";
    m->Append(*body, glm::translate(glm::mat4(1), Vector3(0, 0.45f, 0)), 0);
    m->Append(*head, glm::translate(glm::mat4(1), Vector3(0, 0.95f, 0)), 0);
    m->closed = true;
    return m;
  });
  return {figure, static_cast<int>(body->vertices.size())};
}

// One material for every crowd, so all the stands' spectators are drawn at once.
std::shared_ptr<engine::Material> g_crowdMaterial;
const bool g_resetCrowd = engine::Run::OnReset([] { g_crowdMaterial.reset(); });

// Where a section's spectators sit and their colours follow from the section alone: worked out
// once per run for each, since the stands are built again at every point.
using CrowdKey =
    std::tuple<unsigned, int, int, float, float, float, float, float, float, float, float, float, float, float>;
std::map<CrowdKey, std::vector<engine::MeshInstances::Instance>> g_crowds;
const bool g_resetCrowds = engine::Run::OnReset([] { g_crowds.clear(); });

// Spectators sitting on the rows: a body and a head each, in their own colours. They sit
// outside the field of play and cast no shadow; the lowest quality draws simpler figures.
void AddCrowd(Transform* parent, const Vector3& origin, const Vector3& along, const Vector3& out, float length, int rows,
              float firstTop, int people, unsigned seed) {
  if (!g_crowdMaterial) g_crowdMaterial = art::Solid(engine::colors::White, "Crowd");
  GameObject* go = GameObject::Create("Crowd", parent);
  go->set_layer(layers::Wall);
  auto* copies = go->AddComponent<engine::MeshInstances>();
  std::tie(copies->mesh, copies->secondColorFrom) = Figure(false);
  std::tie(copies->simpleMesh, copies->simpleSecondColorFrom) = Figure(true);
  copies->material = g_crowdMaterial;
  const CrowdKey key{seed,    people,  rows,    length, firstTop, origin.x, origin.y,
                     origin.z, along.x, along.y, along.z, out.x,    out.y,    out.z};
  auto& seated = g_crowds[key];
  if (seated.empty()) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    const Vector3 up(0, 1, 0);
    for (int i = 0; i < people; ++i) {
      const int r = static_cast<int>(u(rng) * static_cast<float>(rows)) % rows;
      const float a = (u(rng) - 0.5f) * (length - 0.6f);
      const float top = firstTop + kNear.rowRise * static_cast<float>(r);
      const Vector3 seat = origin + along * a + out * (kNear.rowDepth * (static_cast<float>(r) + 0.6f)) + up * top;
      engine::MeshInstances::Instance copy;
      copy.placement = glm::translate(glm::mat4(1), seat);
      copy.color = pal::Crowd[rng() % std::size(pal::Crowd)];
      copy.secondColor = pal::Skin[rng() % std::size(pal::Skin)];
      seated.push_back(copy);
    }
  }
  copies->instances = seated;
  // Every spectator reacts on its own every few seconds; one update moves the whole section.
  go->AddComponent<CrowdReactions>();
  go->AddComponent<CrowdFigures>()->facing = -out;
}

GameObject* RendererObject(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, int materials) {
  std::vector<std::shared_ptr<engine::Material>> mats;
  for (int i = 0; i < materials; ++i) mats.push_back(art::Solid(pal::StandStep, name));
  return art::MeshObject(name, parent, std::move(mesh), std::move(mats), layers::Wall);
}

// The end stand behind the player's baseline, facing +z; "Back" is the same turned round.
GameObject* BuildFrontStand() {
  constexpr float centreZ = -15.2f, length = 18.f;
  const float frontZ = centreZ + kNear.rowDepth * kNear.rows * 0.5f;
  GameObject* root = GameObject::Create("FrontStand");
  auto* part = root->AddComponent<MeshPart>();
  const float topRow = kNear.firstRowTop + kNear.rowRise * static_cast<float>(kNear.rows - 1);
  const float backZ = frontZ - kNear.rowDepth * kNear.rows;
  constexpr float bannerW = 11.f, bannerH = 2.75f, bannerLift = 0.5f;
  auto seating = Cached("FrontSeating", [&] {
    auto m = std::make_shared<Mesh>();
    m->name = "FrontSeating";
    StandRows(*m, {0, 0, frontZ}, {1, 0, 0}, {0, 0, -1}, length, 0, kNear.rows, kNear.firstRowTop);
    // Two posts carry the banner above the top row.
    for (float x : {-bannerW * 0.4f, bannerW * 0.4f})
      Block(*m, 2, {x, (topRow + bannerLift + bannerH) * 0.5f, backZ + 0.25f}, {0.2f, topRow + bannerLift + bannerH, 0.2f});
    return m;
  });
  GameObject* seats = RendererObject("Seating", root->transform(), seating, 3);
  AddCrowd(root->transform(), {0, 0, frontZ}, {1, 0, 0}, {0, 0, -1}, length, kNear.rows, kNear.firstRowTop, kEndPeople, kCrowdSeed);
  part->frontSeating = seats->GetComponent<MeshRenderer>();
  auto bannerMesh = Cached("Banner", [&] {
    auto m = std::make_shared<Mesh>();
    m->name = "Banner";
    Face(*m, 0, {0, topRow + bannerLift + bannerH * 0.5f, backZ + 0.4f}, {0, 0, 1}, {0, 1, 0}, bannerW * 0.5f, bannerH * 0.5f);
    return m;
  });
  part->banner = RendererObject("Banner", root->transform(), bannerMesh, 1)->GetComponent<MeshRenderer>();
  return root;
}

// The stand along the +x side, facing the court; "Left" is the same turned round.
GameObject* BuildSideStand() {
  constexpr float frontX = 10.6f, length = 22.f;
  constexpr int lowerRows = 3, upperRows = 3;
  constexpr float fasciaH = 0.9f, boardH = 1.6f;
  const float lowerTop = kNear.firstRowTop + kNear.rowRise * (lowerRows - 1);
  const float upperFront = frontX + kNear.rowDepth * lowerRows;
  const float upperFirstTop = lowerTop + fasciaH + kNear.rowRise;
  const float upperTop = lowerTop + fasciaH + kNear.rowRise * upperRows;
  const float backX = upperFront + kNear.rowDepth * upperRows;
  GameObject* root = GameObject::Create("SideStand");
  auto* side = root->AddComponent<SideMeshes>();
  auto lower = Cached("SideBottomSeats", [&] {
    auto m = std::make_shared<Mesh>();
    m->name = "BottomSeats";
    StandRows(*m, {frontX, 0, 0}, {0, 0, 1}, {1, 0, 0}, length, 0, lowerRows, kNear.firstRowTop);
    return m;
  });
  auto upper = Cached("SideTopSeats", [&] {
    auto m = std::make_shared<Mesh>();
    m->name = "TopSeats";
    StandRows(*m, {upperFront, 0, 0}, {0, 0, 1}, {1, 0, 0}, length, lowerRows, upperRows, upperFirstTop);
    // The frame that carries the upper board.
    Block(*m, 2, {backX - 0.2f, (upperTop + 0.3f + boardH) * 0.5f, 0}, {0.15f, upperTop + 0.3f + boardH, length * 0.8f});
    return m;
  });
  side->bottomSeats = RendererObject("BottomSeats", root->transform(), lower, 3)->GetComponent<MeshRenderer>();
  side->topSeats = RendererObject("TopSeats", root->transform(), upper, 3)->GetComponent<MeshRenderer>();
  AddCrowd(root->transform(), {frontX, 0, 0}, {0, 0, 1}, {1, 0, 0}, length, lowerRows, kNear.firstRowTop, kSidePeople, kCrowdSeed + 1);
  AddCrowd(root->transform(), {upperFront, 0, 0}, {0, 0, 1}, {1, 0, 0}, length, upperRows, upperFirstTop, kSidePeople,
           kCrowdSeed + 2);
  // The lower board runs along the face between the two tiers, the upper one over the back.
  auto boardLow = Cached("BillBoardBottom", [&] {
    auto m = std::make_shared<Mesh>();
    m->name = "BillBoardBottom";
    Face(*m, 0, {upperFront - 0.01f, lowerTop + fasciaH * 0.5f + 0.05f, 0}, {-1, 0, 0}, {0, 1, 0}, length * 0.45f,
         fasciaH * 0.5f, Vector2(0), {4, 1});
    return m;
  });
  side->billBoardBottom = RendererObject("BillBoardBottom", root->transform(), boardLow, 1)->GetComponent<MeshRenderer>();
  auto boardTop = Cached("BillBoardTop", [&] {
    auto m = std::make_shared<Mesh>();
    m->name = "BillBoardTop";
    Face(*m, 0, {backX - 0.3f, upperTop + 0.3f + boardH * 0.5f, 0}, {-1, 0, 0}, {0, 1, 0}, length * 0.4f, boardH * 0.5f,
         Vector2(0), {2, 1});
    return m;
  });
  side->billBoardTop = RendererObject("BillBoardTop", root->transform(), boardTop, 1)->GetComponent<MeshRenderer>();
  return root;
}

// How a level's outer stadium differs from the others.
struct StadiumShape {
  int tiers = 6;
  bool roof = false;
};
constexpr StadiumShape kShapes[templates::kStadiumLevels] = {{6, false}, {5, true}, {8, false}, {4, true}, {7, true}};

// Where each part of a bowl section goes in its renderer's slots (-1: the section has none).
struct BowlSlots {
  int count, barrier, barrierBase, chairs, tierFace, tierTop, stairs, stairsColor, stairsWhite, stairsBase;
  int door = -1, billboard = -1, panel = -1;
};
// The slot orders of the three material lists.
constexpr BowlSlots kSideSlots{9, 0, 3, 2, 1, 4, 5, 6, 7, 8};
constexpr BowlSlots kEndSlots{11, 1, 2, 0, 8, 4, 5, 3, 7, 10, 6, 9, -1};
constexpr BowlSlots kCornerSlots{8, 0, 3, 4, 3, 1, 5, 5, 7, 3, -1, 6, 2};

struct Bowl {
  float tierRise = 0.45f;
  float tierDepth = 0.8f;
  float baseHeight = 3.2f;
  float aisleEvery = 7.f;
  float aisleWidth = 1.1f;
  float chairPitch = 0.55f;
};
constexpr Bowl kBowl{};

// A bowl section of stepped tiers along `along`, rising towards `out` from `origin`.
std::shared_ptr<Mesh> BowlSection(const std::string& name, const BowlSlots& s, float length, int tiers, float baseHeight,
                                  const Vector3& along, const Vector3& out, bool roof, bool simple) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  m->closed = true;  // blocks only
  m->submeshes.resize(static_cast<size_t>(s.count));
  const Vector3 up(0, 1, 0);
  const Vector3 alongAbs = glm::abs(along), outAbs = glm::abs(out);
  auto box = [&](int sub, float a, float o, float y0, float y1, float sizeA, float sizeO) {
    if (sub < 0) return;
    Block(*m, sub, along * a + out * o + up * ((y0 + y1) * 0.5f), alongAbs * sizeA + outAbs * sizeO + up * (y1 - y0));
  };
  // The plinth under the first tier with its barrier.
  box(s.tierFace, 0, kBowl.tierDepth * 0.5f, 0, baseHeight - kBowl.tierRise, length, kBowl.tierDepth);
  box(s.barrierBase, 0, -0.1f, 0, baseHeight - kBowl.tierRise + 0.15f, length, 0.2f);
  box(s.barrier, 0, -0.1f, baseHeight - kBowl.tierRise + 0.15f, baseHeight - kBowl.tierRise + 1.05f, length, 0.06f);
  const int aisles = std::max(1, static_cast<int>(length / kBowl.aisleEvery));
  auto isAisle = [&](float a) {
    for (int i = 0; i <= aisles; ++i) {
      const float centre = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(aisles);
      if (std::abs(a - centre) < kBowl.aisleWidth * 0.5f) return true;
    }
    return false;
  };
  for (int t = 0; t < tiers; ++t) {
    const float top = baseHeight + kBowl.tierRise * static_cast<float>(t);
    const float o0 = kBowl.tierDepth * static_cast<float>(t + 1);
    box(s.tierFace, 0, o0 + kBowl.tierDepth * 0.5f, 0, top - 0.04f, length, kBowl.tierDepth);
    box(s.tierTop, 0, o0 + kBowl.tierDepth * 0.5f, top - 0.04f, top, length, kBowl.tierDepth);
    // Chairs in a row, leaving the aisles free; the simple stand-in seats each run of them as one
    // bench.
    float runFrom = 0.f, runTo = 0.f;
    bool inRun = false;
    auto bench = [&] {
      if (inRun) box(s.chairs, (runFrom + runTo) * 0.5f, o0 + kBowl.tierDepth * 0.62f, top, top + 0.42f, runTo - runFrom, 0.36f);
      inRun = false;
    };
    for (float a = -length * 0.5f + kBowl.chairPitch * 0.5f; a < length * 0.5f; a += kBowl.chairPitch) {
      const float half = kBowl.chairPitch * 0.4f;
      if (isAisle(a)) {
        bench();
      } else if (!simple) {
        box(s.chairs, a, o0 + kBowl.tierDepth * 0.62f, top, top + 0.42f, kBowl.chairPitch * 0.8f, 0.36f);
      } else {
        if (!inRun) runFrom = a - half;
        runTo = a + half;
        inRun = true;
      }
    }
    bench();
    // The aisles' steps: a base, a coloured tread and a white nosing.
    for (int i = 0; i <= aisles; ++i) {
      const float a = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(aisles);
      for (int half = 0; half < 2; ++half) {
        const float y = top + kBowl.tierRise * 0.5f * static_cast<float>(half) - kBowl.tierRise * 0.5f;
        const float o = o0 + kBowl.tierDepth * 0.25f + kBowl.tierDepth * 0.5f * static_cast<float>(half);
        box(s.stairsBase, a, o, top - kBowl.tierRise, y + 0.18f, kBowl.aisleWidth, kBowl.tierDepth * 0.5f);
        box(s.stairs, a, o, y + 0.18f, y + 0.22f, kBowl.aisleWidth, kBowl.tierDepth * 0.5f);
        if (simple) continue;  // the nosing and the rail are too small to see from the court
        box(s.stairsWhite, a, o - kBowl.tierDepth * 0.22f, y + 0.18f, y + 0.23f, kBowl.aisleWidth, 0.06f);
        box(s.stairsColor, a + kBowl.aisleWidth * 0.5f, o, y + 0.18f, y + 0.6f, 0.06f, kBowl.tierDepth * 0.5f);
      }
    }
  }
  const float topY = baseHeight + kBowl.tierRise * static_cast<float>(tiers);
  const float backO = kBowl.tierDepth * static_cast<float>(tiers + 1);
  // A back wall, with a door at the foot and a board at the top where the section has them.
  box(s.tierFace, 0, backO + 0.15f, 0, topY + 1.2f, length, 0.3f);
  box(s.door, 0, -0.25f, 0, 2.1f, 1.6f, 0.1f);
  if (s.billboard >= 0) box(s.billboard, 0, backO - 0.05f, topY + 0.3f, topY + 1.1f, length * 0.6f, 0.1f);
  if (s.panel >= 0) box(s.panel, 0, -0.22f, 0.2f, baseHeight - kBowl.tierRise - 0.2f, length * 0.7f, 0.05f);
  if (roof) {
    // Posts at the back and a canopy over the tiers.
    const float roofY = topY + 3.2f;
    for (float a = -length * 0.5f; a <= length * 0.5f + 0.01f; a += length / 4.f)
      box(s.barrierBase, a, backO, 0, roofY, 0.3f, 0.3f);
    box(s.barrierBase, 0, backO * 0.5f, roofY, roofY + 0.25f, length + 1.f, backO + 1.5f);
  }
  return m;
}
// A scorer's table facing the court: a white top on four steel legs, a skirt in the stadium's
// stripe colour on the court side, and two chairs behind it. Built along z, the court to +x.
std::shared_ptr<Mesh> UmpireTable() {
  constexpr int kTop = 0, kSkirt = 1, kSteel = 2, kSeat = 3;
  constexpr float height = 0.76f, depth = 0.7f, length = 1.9f, topThick = 0.05f, leg = 0.05f;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "UmpireTable";
  mesh->closed = true;  // blocks only
  auto put = [&](int sub, const Vector3& size, const Vector3& centre) { Block(*mesh, sub, centre, size); };
  put(kTop, {depth, topThick, length}, {0, height - topThick * 0.5f, 0});
  put(kSkirt, {0.03f, 0.55f, length - 0.04f}, {depth * 0.5f - 0.03f, height - topThick - 0.275f, 0});
  for (float x : {-depth * 0.5f + leg, depth * 0.5f - leg - 0.04f})
    for (float z : {-length * 0.5f + leg, length * 0.5f - leg})
      put(kSteel, {leg, height - topThick, leg}, {x, (height - topThick) * 0.5f, z});
  for (float z : {-0.45f, 0.45f}) {
    constexpr float seatY = 0.46f, seatX = -depth * 0.5f - 0.32f, seat = 0.44f;
    put(kSeat, {seat, 0.05f, seat}, {seatX, seatY, z});
    put(kSeat, {0.05f, 0.42f, seat}, {seatX - seat * 0.5f + 0.025f, seatY + 0.24f, z});
    for (float dx : {-seat * 0.5f + 0.03f, seat * 0.5f - 0.03f})
      for (float dz : {-seat * 0.5f + 0.03f, seat * 0.5f - 0.03f})
        put(kSteel, {0.035f, seatY, 0.035f}, {seatX + dx, seatY * 0.5f, z + dz});
  }
  return mesh;
}

std::vector<std::shared_ptr<engine::Material>> UmpireTableMaterials() {
  return {art::Solid(pal::CourtLine, "SportBox"), art::Solid(pal::WallStripe, "SportBoxSkirt"),
          art::Solid(pal::Steel, "SportBoxSteel"), art::Solid(pal::StandSeat, "SportBoxSeat")};
}


GameObject* BuildStadium(int level) {
  const StadiumShape shape = kShapes[level];
  GameObject* root = GameObject::Create(fmt::format("Env_{}", level + 1));
  root->AddComponent<Env>();
  auto* shaders = root->AddComponent<CourtShaders>();
  Transform* t = root->transform();
  constexpr float endLength = 30.f, sideLength = 34.f, endZ = 18.5f, sideX = 16.f;
  const float base = kBowl.baseHeight;
  auto sec = [&](const char* name, const BowlSlots& slots, float length, int tiers, float height, const Vector3& along,
                 const Vector3& out, bool roof, const Vector3& at) {
    auto simple = Cached(fmt::format("{}_{}_simple", name, level),
                         [&] { return BowlSection(name, slots, length, tiers, height, along, out, roof, true); });
    auto full = [key = fmt::format("{}_{}", name, level), name, s = &slots, length, tiers, height, along, out, roof] {
      return Cached(key, [&] { return BowlSection(name, *s, length, tiers, height, along, out, roof, false); });
    };
    // A window at the lowest level draws the stand-ins alone, and a run without a window draws
    // nothing: the full stands (the most vertices of the stadium) are made if a level that draws
    // them ever does.
    const bool deferred = engine::Application::isHeadless() || engine::QualitySettings::current().simpleMeshes;
    std::vector<std::shared_ptr<engine::Material>> mats(static_cast<size_t>(slots.count), art::Solid(pal::StandStep, name));
    GameObject* go = art::MeshObject(name, t, deferred ? simple : full(), mats, layers::Wall);
    auto* filter = go->GetComponent<engine::MeshFilter>();
    filter->simpleMesh = simple;
    if (deferred) filter->deferredMesh = full;
    go->transform()->set_localPosition(at);
    return go->GetComponent<MeshRenderer>();
  };
  shaders->stadiumSeatsTop = sec("StadiumSeatsTop", kEndSlots, endLength, shape.tiers, base, {1, 0, 0}, {0, 0, 1}, false, {0, 0, endZ});
  shaders->stadiumSeatsBottom =
      sec("StadiumSeatsBottom", kEndSlots, endLength, shape.tiers, base, {1, 0, 0}, {0, 0, -1}, false, {0, 0, -endZ});
  shaders->stadiumSeatsRight =
      sec("StadiumSeatsRight", kSideSlots, sideLength, shape.tiers, base, {0, 0, 1}, {1, 0, 0}, shape.roof, {sideX, 0, 0});
  shaders->stadiumSeatsLeft =
      sec("StadiumSeatsLeft", kSideSlots, sideLength, shape.tiers, base, {0, 0, 1}, {-1, 0, 0}, shape.roof, {-sideX, 0, 0});
  // Low corner seating at the far end, turned towards the court.
  const float diag = 0.70710678f;
  shaders->bottomSeatRight =
      sec("BottomSeatRight", kCornerSlots, 7.f, 4, 1.3f, {diag, 0, -diag}, {diag, 0, diag}, false, {12.4f, 0, 15.2f});
  shaders->bottomSeatLeft =
      sec("BottomSeatLeft", kCornerSlots, 7.f, 4, 1.3f, {diag, 0, diag}, {-diag, 0, diag}, false, {-12.4f, 0, 15.2f});

  // Flags on poles at the top corners of the end stands.
  const float flagY = base + kBowl.tierRise * static_cast<float>(shape.tiers) + 1.2f;
  const float flagZ = endZ + kBowl.tierDepth * static_cast<float>(shape.tiers + 1);
  auto steel = art::Solid(pal::Steel, "FlagPole");
  int n = 0;
  for (float sz : {-1.f, 1.f})
    for (float sx : {-1.f, 1.f}) {
      const std::string poleName = fmt::format("FlagPole_{}", n), flagName = fmt::format("Flag_{}", n++);
      GameObject* pole = art::MeshObject(poleName, t, Cached("Stadium/" + poleName, [] { return Mesh::Cylinder(0.06f, 4.f, 8); }),
                                         {steel}, layers::Wall);
      pole->transform()->set_localPosition({sx * endLength * 0.45f, flagY + 2.f, sz * flagZ});
      auto cloth = Cached("Stadium/" + flagName, [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Flag";
        Face(*m, 0, {0.7f, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.7f, 0.45f);
        return m;
      });
      GameObject* flag = art::MeshObject(flagName, pole->transform(), cloth, {art::Solid(pal::Accent, "Flag")}, layers::Wall);
      flag->transform()->set_localPosition({0, 1.5f, 0});
      shaders->allFlags.push_back(flag->GetComponent<MeshRenderer>());
    }

  // A trim band on the ground just inside the perimeter wall.
  constexpr float wallX = 9.f, wallZ = 12.f, band = 0.8f, lift = 0.003f;
  auto trim = Cached("Stadium/GroundDetail", [] {
    auto m = std::make_shared<Mesh>();
    m->name = "GroundDetail";
    Face(*m, 0, {0, lift, wallZ - band * 0.5f}, {0, 1, 0}, {0, 0, 1}, wallX, band * 0.5f);
    Face(*m, 0, {0, lift, -wallZ + band * 0.5f}, {0, 1, 0}, {0, 0, 1}, wallX, band * 0.5f);
    Face(*m, 0, {wallX - band * 0.5f, lift, 0}, {0, 1, 0}, {1, 0, 0}, wallZ - band, band * 0.5f);
    Face(*m, 0, {-wallX + band * 0.5f, lift, 0}, {0, 1, 0}, {1, 0, 0}, wallZ - band, band * 0.5f);
    return m;
  });
  auto trimMat = art::Solid(pal::WallBase, "GroundDetail");
  trimMat->depthOffset = 1.f;
  shaders->groundDetail = art::MeshObject("GroundDetail", t, trim, {trimMat}, layers::Ground)->GetComponent<MeshRenderer>();

  // The court's lines, 5 cm wide inside the court's edges: the outer lines, then the kitchen lines.
  constexpr float w = 3.048f, l = 6.7056f, k = 2.1336f, lw = 0.0508f, y = 0.0015f;
  auto lines = Cached("Stadium/CourtLines", [] {
    auto m = std::make_shared<Mesh>();
    m->name = "CourtLines";
    auto strip = [&](int sub, float x0, float z0, float x1, float z1) {
      Face(*m, sub, {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}, {0, 1, 0}, {0, 0, 1}, (x1 - x0) * 0.5f, (z1 - z0) * 0.5f);
    };
    strip(0, -w, -l, -w + lw, l);
    strip(0, w - lw, -l, w, l);
    strip(0, -w, -l, w, -l + lw);
    strip(0, -w, l - lw, w, l);
    strip(0, -lw * 0.5f, -l, lw * 0.5f, -k);
    strip(0, -lw * 0.5f, k, lw * 0.5f, l);
    strip(1, -w, -k - lw * 0.5f, w, -k + lw * 0.5f);
    strip(1, -w, k - lw * 0.5f, w, k + lw * 0.5f);
    return m;
  });
  auto white = art::Solid(pal::CourtLine, "Court_Lines");
  white->depthOffset = 2.f;
  shaders->courtDetail = art::MeshObject("CourtDetail", t, lines, {white, white}, layers::Court)->GetComponent<MeshRenderer>();

  // The umpire's table by the wall at the net: its own look, untouched by the level's set.
  GameObject* box = art::MeshObject("CasualSportBox", t, Cached("UmpireTable", UmpireTable), UmpireTableMaterials(),
                                    layers::Wall);
  box->transform()->set_localPosition({-7.4f, 0.f, 0.f});
  shaders->casualSportBox = box->GetComponent<MeshRenderer>();

  // Set so the first frame has a set; the level's own replaces it at once.
  shaders->currentEnvMat = engine::Resources::Load<EnvMaterialSetter>("Env_Materials_Scriptables/Env_1");
  return root;
}

}  // namespace

void RegisterStadiumTemplates() {
  engine::Resources::RegisterTemplate(templates::kFrontStand, BuildFrontStand);
  engine::Resources::RegisterTemplate(templates::kSideStand, BuildSideStand);
  for (int level = 0; level < templates::kStadiumLevels; ++level)
    engine::Resources::RegisterTemplate(fmt::format("AllEnv/Env_{}", level + 1), [level] { return BuildStadium(level); });
}

}  // namespace content
