#pragma once
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "content/Match.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "match/CameraManager.h"
#include "match/CutsceneManager.h"
#include "match/GameManager.h"
#include "match/MatchServices.h"
#include "match/RuleManager.h"
#include "data/RuntimeVariables.h"
#include "match/UIManager.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "rally/BallCarrier.h"
#include "rally/GameActions.h"
#include "rally/HitterBase.h"
#include "rally/MatchCharacter.h"
#include "rally/TennisBall.h"
#include "tests/support/TestRun.h"

namespace match_testing {

// A scripted opponent's hitter: never swings by itself.
class StandInAIHitter : public HitterBase {
 public:
  void TriggerHitAnimation(ShotDirection) override {}
  engine::Vector3 GetTargetPosition() override { return {0.f, 0.f, -4.f}; }
  void OnHitExecuted() override {}
};

// A scripted opponent: a hitter and a hand, and a count of the serve and receive orders.
class StandInOpponent : public engine::Behaviour, public BallCarrier, public MatchCharacter {
 public:
  engine::Ref<StandInAIHitter> hitter;
  engine::Ref<engine::Transform> hand;
  engine::Ref<TennisBall> ball;
  engine::Ref<engine::Component> aim;
  int serves = 0;
  int receives = 0;
  engine::Transform* BallHand() const override { return hand.get(); }
  void SetCloneBall(TennisBall* b) override { ball = b; }
  void Serve() override { ++serves; }
  void Receive() override { ++receives; }
  void Stop() override {}
  HitterBase* Hitter() const override { return hitter.get(); }
  void TakeAim(engine::Component* marker, engine::Collider*) override { aim = marker; }
};

inline engine::GameObject* BuildStandInOpponent() {
  engine::GameObject* root = engine::GameObject::Create("StandInOpponent");
  auto* opponent = root->AddComponent<StandInOpponent>();
  engine::GameObject* body = engine::GameObject::Create("Hitter", root->transform());
  opponent->hitter = body->AddComponent<StandInAIHitter>();
  opponent->hand = engine::GameObject::Create("Hand", body->transform())->transform();
  opponent->hand->set_localPosition({0.3f, 1.f, 0.3f});
  return root;
}

// A run started as the game starts (the start-up services, a save folder of its own), with a
// scripted opponent standing in for the computer's, and the match scene loaded with its court.
class MatchFixture : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::Application::SetPersistentDataPath(TempDir().string());
    engine::Resources::RegisterTemplate(content::kMatchOpponentTemplate, BuildStandInOpponent);
    engine::SceneManager::LoadSceneNow(content::kStartupScene);
    Step();
    vars = RuntimeVariables::Instance();
    GameManager::stepHook = [this](const std::string& s) { steps.push_back(s); };
    MatchServices::analyticsHook = [this](const std::string& e) { events.push_back(e); };
  }

  // Loads a point's scene as the point cycle does; without cut-scenes unless asked.
  GameManager* LoadPoint(bool withCutscenes = false) {
    engine::SceneManager::LoadSceneNow(content::kGamePlayScene);
    engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
    GameManager* gm = GameManager::Instance();
    if (gm && !withCutscenes) gm->cutsceneManager->cutscenePrefabs.clear();
    return gm;
  }

  // Runs until the set-up has served (the serve-start sound is its last step).
  void RunUntilServed(double limit = 2.0) {
    for (double t = 0; t < limit && !Has("serve start sound"); t += kDt) Step();
  }

  bool Has(const std::string& step) const {
    for (const auto& s : steps)
      if (s == step) return true;
    return false;
  }
  int CountOf(const std::string& step) const {
    int n = 0;
    for (const auto& s : steps) n += s == step ? 1 : 0;
    return n;
  }

  StandInOpponent* Opponent() const {
    GameManager* gm = GameManager::Instance();
    return gm ? dynamic_cast<StandInOpponent*>(gm->aiPlayer.get()) : nullptr;
  }

  // Ends the rally with the ball last hit by the player's hitter, the opponent's, or nobody.
  void EndRally(PlayerType lastHitter, bool hitterKnown = true) {
    GameManager* gm = GameManager::Instance();
    HitterBase* by = nullptr;
    if (hitterKnown) by = lastHitter == PlayerType::Player ? static_cast<HitterBase*>(gm->player->hitting.get()) : Opponent()->hitter.get();
    gm->cloneBall->lastHitBy = by;
    GameActions::InvokeTwoGroundBounces();
  }

  std::string LiveCamera() const {
    GameManager* gm = GameManager::Instance();
    auto* cam = gm && gm->camManager ? gm->camManager->GetCurrentCamera() : nullptr;
    return cam ? cam->gameObject()->name() : "";
  }

  // What the live camera follows and aims at: "player" when both are the player's hitter.
  std::string CameraTarget() const {
    GameManager* gm = GameManager::Instance();
    auto* cam = gm && gm->camManager ? gm->camManager->GetCurrentCamera() : nullptr;
    if (!cam) return "";
    engine::Transform* hitter = gm->player && gm->player->hitting ? gm->player->hitting->transform() : nullptr;
    if (!cam->Follow && !cam->LookAt) return "none";
    return hitter && cam->Follow.get() == hitter && cam->LookAt.get() == hitter ? "player" : "other";
  }

  // Whether the picture shows the player: their chest projects inside the screen, in front.
  bool PlayerInView() const {
    GameManager* gm = GameManager::Instance();
    engine::Camera* cam = engine::Camera::main();
    if (!gm || !cam || !gm->player || !gm->player->hitting) return false;
    const engine::Vector3 p = cam->WorldToScreenPoint(gm->player->hitting->transform()->position() + engine::Vector3(0, 1.1f, 0));
    return p.z > 0.f && p.x >= 0.f && p.y >= 0.f && p.x <= engine::Screen::width() && p.y <= engine::Screen::height();
  }

  // The effects the sound service started, by what they are, oldest first ("win", "lose",
  // "serve start", "click", else "other").
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&engine::Run::Get<engine::AudioSystem>().backend());
    SoundManager* sound = SoundManager::Instance();
    if (!silent || !sound || !sound->soundClips) return out;
    const SFXClips& c = sound->soundClips->sfxClips;
    for (const auto& shot : silent->oneShotHistory()) {
      const auto& k = shot.clip;
      out.push_back(k == c.winSound ? "win" : k == c.loseSound ? "lose" : k == c.matchStartSound ? "serve start"
                                                                : k == c.buttonClick ? "click" : "other");
    }
    return out;
  }
  // Only the effects started since the given count of Sounds().
  std::vector<std::string> SoundsSince(size_t from) const {
    auto all = Sounds();
    return from < all.size() ? std::vector<std::string>(all.begin() + static_cast<long>(from), all.end())
                             : std::vector<std::string>{};
  }

  // The music that plays: "menu", "gameplay", "" when none (a fade to silence counts as none
  // once it has stopped the track).
  std::string Music() const {
    SoundManager* sound = SoundManager::Instance();
    if (!sound || !sound->soundClips || !sound->IsMusicPlaying()) return "";
    const MusicClips& m = sound->soundClips->musicClips;
    return sound->currentMusic == m.mainMenuMusic ? "menu" : sound->currentMusic == m.gamePlayMusic ? "gameplay" : "other";
  }

  RuntimeVariables* vars = nullptr;
  std::vector<std::string> steps;
  std::vector<std::string> events;
};

}  // namespace match_testing
