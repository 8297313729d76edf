#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "rally/MatchConductor.h"

class CameraManager;
class DinkingManager;
class Player;
class ShotManager;
class ShotZoneHighlighter;
class TennisBall;

// A practice court for the human player's controls: the player serves from the right court,
// then a feeder on the far baseline sends ball after ball into the player's half as the
// opponent would, so a person can run, aim and return with the keyboard or a gamepad. It also
// stands in for the match conductor (ball, player, referee) so the rally code finds them.
class PlayerLab : public engine::Behaviour, public MatchConductor {
 public:
  PlayerLab() = default;

  engine::Ref<ShotManager> shotManager;
  engine::Ref<ShotZoneHighlighter> targetArea;
  engine::Ref<DinkingManager> referee;
  engine::Ref<CameraManager> cameras;
  engine::Ref<Player> human;
  engine::Ref<TennisBall> ball;
  // Seconds between the end of one fed ball and the next.
  float feedPause = 1.2f;
  // Longest a fed ball is watched before the next one comes.
  float maxRallySeconds = 6.f;
  // Where the feeder stands and the part of the player's half it aims at.
  engine::Vector3 feederSpot{0.f, 1.f, 6.2f};
  engine::Vector2 landingX{-2.2f, 2.2f};
  engine::Vector2 landingZ{-5.8f, -3.0f};
  // Lines printed so far (tests read them), echoed on standard output when asked.
  std::vector<std::string> lines;
  bool printLines = true;
  int returns = 0;
  int feeds = 0;

  DinkingManager* dinkManager() const override { return referee.get(); }
  TennisBall* cloneBall() const override { return ball.get(); }
  engine::Component* player() const override;
  engine::Component* aiPlayer() const override { return nullptr; }
  HitterBase* playerHitter() const override;
  HitterBase* aiHitter() const override { return nullptr; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Practice();
  void Feed();
  void OnCourtBounce();
  void Print(std::string line);
  int bounceListener_ = 0;
  bool returned_ = false;
  bool ballDown_ = false;
};
