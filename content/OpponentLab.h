#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "rally/BaseState.h"
#include "rally/MatchConductor.h"
#include "data/ServicePosition.h"

class AiAim;
class AiPlayer;
class DinkingManager;
class LabPlayerHitter;
class SerivceData;
class ShotManager;
class TennisBall;
namespace engine {
class Collider;
}

// A lab bench for the computer opponent: plays points against a scripted player on the real
// court, referee, zones and navigation mesh (the opponent serving from both courts, then the
// player serving) and prints each point's events. It is the conductor of its own points.
class OpponentLab : public engine::Behaviour, public MatchConductor {
 public:
  // One point to play.
  struct Point {
    PlayerType server = PlayerType::AI;
    ServicePosition court = ServicePosition::RightCourt;
    // Balls the scripted player returns before it lets one go.
    int playerReturns = 3;
  };
  // What happened in one point.
  struct Report {
    Point point;
    int rallyEnds = 0;
    int opponentStrikes = 0;
    int playerStrikes = 0;
    // Frames in which the opponent stood in the kitchen with no legal reason.
    int illegalKitchenFrames = 0;
    bool playerWon = false;
    std::vector<std::string> events;
  };

  OpponentLab() = default;

  std::vector<Point> points{{PlayerType::AI, ServicePosition::RightCourt, 3},
                            {PlayerType::AI, ServicePosition::LeftCourt, 3},
                            {PlayerType::Player, ServicePosition::RightCourt, 3},
                            {PlayerType::Player, ServicePosition::LeftCourt, 3}};
  // Where the scripted player aims, in turn.
  std::vector<engine::Vector3> playerTargets{{-1.2f, 0, 4.6f}, {1.4f, 0, 5.2f}, {0.3f, 0, 3.4f}, {-2.f, 0, 5.5f}};
  // Longest a point is watched.
  float maxPointSeconds = 30.f;
  // How long the lab keeps watching once a rally has ended.
  float afterRallySeconds = 0.5f;
  engine::Ref<ShotManager> shotManager;
  engine::Ref<AiAim> aiAim;
  engine::Ref<engine::Collider> opponentTargetHalf;
  std::vector<Report> reports;
  bool finished = false;
  // Echo the events on standard output.
  bool printLines = true;

  DinkingManager* dinkManager() const override { return referee_.get(); }
  TennisBall* cloneBall() const override { return ball_.get(); }
  engine::Component* player() const override;
  engine::Component* aiPlayer() const override;
  HitterBase* playerHitter() const override;
  HitterBase* aiHitter() const override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayAll();
  engine::Routine PlayPoint(Point point);
  bool SetUpPoint(const Point& point);
  void TearDownPoint();
  void Listen();
  void Say(const std::string& line);
  Report& Current() { return reports.back(); }
  engine::Ref<DinkingManager> referee_;
  engine::Ref<TennisBall> ball_;
  engine::Ref<AiPlayer> ai_;
  engine::Ref<LabPlayerHitter> player_;
};
