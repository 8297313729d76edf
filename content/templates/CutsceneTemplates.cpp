// The opening cut-scenes: timelines that move the two figures and a camera of their own, which
// outranks the match's cameras while the cut-scene lives.
#include <algorithm>
#include <cmath>

#include "content/InputBindings.h"
#include "content/Match.h"
#include "content/art/Palette.h"
#include "content/ui/ButtonShortcut.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/assets/Resources.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "match/CutScene.h"

namespace content {

namespace {

using engine::Vector3;
namespace pal = palette;
namespace ui = uikit;

constexpr int kCutsceneCameraPriority = 100;
constexpr const char* kWalkOn = "Cutscenes/WalkOn";
constexpr const char* kNetGreeting = "Cutscenes/NetGreeting";

// Where the player's and the opponent's figures stand at the end of a walk: their baselines.
const Vector3 kPlayerMark{1.5f, 0.f, -6.9f};
const Vector3 kOpponentMark{-1.5f, 0.f, 6.9f};

float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Moves a figure and turns it along its walk (or towards the net when it stands).
void Place(engine::Transform* figure, const Vector3& from, const Vector3& to, float t, const Vector3& facing) {
  figure->set_position(Lerp(from, to, Smooth(t)));
  Vector3 dir = t < 1.f ? to - from : facing;
  dir.y = 0.f;
  if (glm::length(dir) > 1e-4f) figure->set_rotation(engine::math::LookRotation(glm::normalize(dir)));
}

engine::Transform* Figure(const char* name, engine::Transform* parent, const char* controller, engine::Ref<engine::Animator>& animator) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* a = go->AddComponent<engine::Animator>();
  a->set_runtimeAnimatorController(engine::Resources::Load<engine::AnimatorController>(controller));
  animator = a;
  return go->transform();
}

struct Scaffold {
  engine::GameObject* root = nullptr;
  engine::PlayableDirector* director = nullptr;
  engine::Transform* player = nullptr;
  engine::Transform* opponent = nullptr;
  engine::Transform* camera = nullptr;
};

// The parts every cut-scene shares: the timeline, the two figures, its camera and Skip.
Scaffold BuildScaffold(const char* name, float duration) {
  Scaffold s;
  s.root = engine::GameObject::Create(name);
  s.director = s.root->AddComponent<engine::PlayableDirector>();
  s.director->duration = duration;
  auto* scene = s.root->AddComponent<CutScene>();
  s.player = Figure("PlayerFigure", s.root->transform(), "Animators/PlayerController", scene->playerAnimator);
  s.opponent = Figure("AIFigure", s.root->transform(), "Animators/OpponentController", scene->aiAnimator);
  scene->playerParent = s.player;
  scene->aiPlayerParent = s.opponent;
  engine::GameObject* cam = engine::GameObject::Create("CutsceneCamera", s.root->transform());
  cam->AddComponent<engine::VirtualCamera>()->Priority = kCutsceneCameraPriority;
  s.camera = cam->transform();
  engine::GameObject* canvas = ui::CanvasRoot("CutsceneCanvas", 20);
  canvas->transform()->SetParent(s.root->transform(), false);
  // A click anywhere on the picture skips too: a new player clicks where they look, not only
  // on the corner button. It lies under Skip, which still takes its own clicks.
  engine::GameObject* anywhere = engine::GameObject::Create("SkipAnywhere", canvas->transform());
  engine::RectTransform::Of(anywhere)->Stretch();
  ui::Panel(anywhere, engine::Color(0, 0, 0, 0), 0.f);
  auto* catcher = anywhere->AddComponent<engine::Button>();
  scene->skipBtn = ui::TextButton("SkipButton", canvas->transform(), ui::kTopRight, ui::kTopRight, {-40, -40}, {240, 90},
                                  "SKIP", pal::ButtonFace, pal::TextLight, 40.f);
  engine::Ref<engine::Button> skip = scene->skipBtn;
  catcher->onClick.AddListener([skip] {
    if (skip) skip->Click();
  });
  // Enter, Space or the pad's A skip as a click on Skip would.
  scene->skipBtn->gameObject()->AddComponent<ButtonShortcut>(input::kSubmit);
  return s;
}

void Aim(engine::Transform* camera, const Vector3& at, const Vector3& lookAt) {
  camera->set_position(at);
  camera->LookAt(lookAt);
}

// Both figures walk from the tunnel mouths to their baselines while the camera dollies round.
engine::GameObject* BuildWalkOn() {
  constexpr float kDuration = 5.f;
  constexpr float kWalkEnd = 4.2f;
  Scaffold s = BuildScaffold("WalkOn", kDuration);
  const Vector3 playerTunnel{-8.f, 0.f, -13.f}, opponentTunnel{8.f, 0.f, 13.f};
  engine::Transform* player = s.player;
  engine::Transform* opponent = s.opponent;
  engine::Transform* camera = s.camera;
  s.director->tracks.push_back([=](float t) {
    Place(player, playerTunnel, kPlayerMark, t / kWalkEnd, engine::math::Forward);
    Place(opponent, opponentTunnel, kOpponentMark, t / kWalkEnd, engine::math::Back);
  });
  s.director->tracks.push_back([=](float t) {
    const float angle = glm::radians(-60.f + 100.f * Smooth(t / kDuration));
    const float radius = 15.f - 4.f * Smooth(t / kDuration);
    Aim(camera, {radius * std::sin(angle), 4.5f, -radius * std::cos(angle)}, {0.f, 0.8f, 0.f});
  });
  s.director->tracks.front()(0.f);
  s.director->tracks.back()(0.f);
  return s.root;
}

// The figures meet at the net, stand a moment, and walk back to their baselines.
engine::GameObject* BuildNetGreeting() {
  constexpr float kDuration = 4.5f;
  constexpr float kMeetEnd = 1.8f;
  constexpr float kBackStart = 2.6f;
  Scaffold s = BuildScaffold("NetGreeting", kDuration);
  const Vector3 playerNet{0.35f, 0.f, -0.55f}, opponentNet{-0.35f, 0.f, 0.55f};
  engine::Transform* player = s.player;
  engine::Transform* opponent = s.opponent;
  engine::Transform* camera = s.camera;
  s.director->tracks.push_back([=](float t) {
    if (t < kBackStart) {
      Place(player, kPlayerMark, playerNet, t / kMeetEnd, engine::math::Forward);
      Place(opponent, kOpponentMark, opponentNet, t / kMeetEnd, engine::math::Back);
    } else {
      const float back = (t - kBackStart) / (kDuration - kBackStart);
      Place(player, playerNet, kPlayerMark, back, engine::math::Forward);
      Place(opponent, opponentNet, kOpponentMark, back, engine::math::Back);
    }
  });
  s.director->tracks.push_back([=](float t) {
    const float k = Smooth(t / kDuration);
    Aim(camera, {7.5f - 2.f * k, 2.2f + 0.6f * k, -1.5f + 3.f * k}, {0.f, 1.f, 0.f});
  });
  s.director->tracks.front()(0.f);
  s.director->tracks.back()(0.f);
  return s.root;
}

}  // namespace

std::vector<std::shared_ptr<engine::Template>> CutsceneTemplates() {
  return {engine::Resources::Load<engine::Template>(kWalkOn), engine::Resources::Load<engine::Template>(kNetGreeting)};
}

void RegisterCutsceneTemplates() {
  engine::Resources::RegisterTemplate(kWalkOn, BuildWalkOn);
  engine::Resources::RegisterTemplate(kNetGreeting, BuildNetGreeting);
}

}  // namespace content
