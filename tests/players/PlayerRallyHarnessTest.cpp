#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdio>
#include <vector>

#include "content/Rally.h"
#include "engine/input/InputSystem.h"
#include "rally/GameActions.h"
#include "rally/SerivceData.h"
#include "tests/players/PlayerScene.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

// Points played by the human player alone: it serves by a scripted press, then a feeder on the
// far side launches balls into its half as the opponent would (the landing point first, then
// the shot, then the strike notice); the player's body runs to the ball and a scripted shot
// button returns it to the aim marker.
class PlayerRallyHarnessTest : public testing_support::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    auto spots = engine::Resources::Load<SerivceData>(content::kServiceSpots);
    ASSERT_NE(spots, nullptr);
    const ServiceInfo* right = spots->Find(ServicePosition::RightCourt);
    ASSERT_NE(right, nullptr);
    Build(right->playerData.position);
    MakeBall(true);
    GameActions::OnBallHitCourt.AddFunction([this] { OnCourtBounce(); });
    GameActions::OnBallHitByOwner.AddFunction([this](Vector3 target) { OnReturn(target); });
    Step(2);
  }

  // The strike: where the shot goes, and how far the ball flies in one frame.
  void OnReturn(const Vector3& target) {
    // The own shot's landing tells the same point again; only the strike counts.
    if (!awaitingReturn) return;
    awaitingReturn = false;
    returnTargets.push_back(target);
    const Vector3 v = ball->velocity;
    frameTravel.push_back(std::hypot(v.x, v.z) * static_cast<float>(kDt));
    engine::Input::scripted().SetAxis(PlayerInput::kHorizontalAxis, 0.f);
    engine::Input::scripted().SetAxis(PlayerInput::kVerticalAxis, 0.f);
  }

  void OnCourtBounce() {
    const Vector3 p = ball->transform()->position();
    if (ball->LastHitBy() == hit) {
      returnLandings.push_back(p);
      const Vector3 aimed = returnTargets.empty() ? Vector3(0.f) : returnTargets.back();
      Say(fmt::format("return lands at ({:.2f}, {:.2f}), aimed at ({:.2f}, {:.2f})", p.x, p.z, aimed.x, aimed.z));
    } else if (feeding) {
      // The fed ball bounced in front of the player: swing now (or as soon as it is in reach).
      bodyAtBounce.push_back(mover->position());
      goals.push_back(Locomotion()->projectedTargetPosition);
      engine::Input::scripted().Press("TopSpin");
      feeding = false;
      awaitingReturn = true;
    }
  }

  void Feed(const Vector3& from, const Vector3& landing) {
    ball->ResetProperties();
    ball->transform()->set_position(from);
    GameActions::InvokeTargetPositionForPlayer(landing);
    shots->ExecuteShot(ShotType::Flat, from, landing);
    GameActions::InvokeOpponentHitBall();
    feeding = true;
    Say(fmt::format("fed from ({:.2f}, {:.2f}) to ({:.2f}, {:.2f})", from.x, from.z, landing.x, landing.z));
  }

  void Say(const std::string& line) { std::printf("%6.3f s  %s\n", engine::Time::time(), line.c_str()); }

  // Steps until the condition holds, at most the given time.
  bool StepUntil(double seconds, const std::function<bool()>& done) {
    for (double t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      Step(1);
    }
    return done();
  }

  bool feeding = false;
  bool awaitingReturn = false;
  std::vector<Vector3> returnLandings, returnTargets, bodyAtBounce, goals;
  std::vector<float> frameTravel;
};

TEST_F(PlayerRallyHarnessTest, ServeThenReturnFedBallsOntoTheMarker) {
  player->SetServiceState();
  // The marker starts under the ball in the hand; pushing it deep keeps the serve off the net.
  engine::Input::scripted().SetAxis(PlayerInput::kVerticalAxis, 1.f);
  engine::Input::scripted().Press("Service");
  ASSERT_TRUE(StepUntil(4.0, [&] { return Locomotion() != nullptr; })) << "the serve lands and the rally state takes over";
  Say("serve landed: rally play");
  engine::Input::scripted().SetAxis(PlayerInput::kVerticalAxis, 0.f);

  const struct {
    Vector3 from, landing;
    engine::Vector2 aimStick;
  } feeds[] = {
      {{-1.f, 1.f, 6.f}, {0.6f, 0.f, -4.6f}, {0.4f, 0.f}},
      {{1.f, 1.f, 5.5f}, {-0.8f, 0.f, -4.2f}, {-0.5f, 0.3f}},
      {{0.f, 1.2f, 6.5f}, {1.2f, 0.f, -5.0f}, {0.f, -0.4f}},
  };
  int fed = 0;
  for (const auto& f : feeds) {
    RunSeconds(0.5);
    engine::Input::scripted().SetAxis(PlayerInput::kHorizontalAxis, f.aimStick.x);
    engine::Input::scripted().SetAxis(PlayerInput::kVerticalAxis, f.aimStick.y);
    Feed(f.from, f.landing);
    ++fed;
    ASSERT_TRUE(StepUntil(4.0, [&] { return returnLandings.size() == static_cast<size_t>(fed); }))
        << "feed " << fed << " was not returned";
  }

  ASSERT_EQ(bodyAtBounce.size(), 3u);
  ASSERT_EQ(returnTargets.size(), 3u);
  for (size_t i = 0; i < bodyAtBounce.size(); ++i) {
    // The body ran by itself to half a metre past the landing point before the ball came.
    const Vector3 goal = goals[i];
    EXPECT_LT(math::Distance(Vector3(bodyAtBounce[i].x, 0, bodyAtBounce[i].z), Vector3(goal.x, 0, goal.z)), 0.12f) << i;
    // The per-frame integration lands a little short of the marker: within two frames' travel.
    const Vector3 miss = returnLandings[i] - returnTargets[i];
    EXPECT_LT(std::hypot(miss.x, miss.z), 2.f * frameTravel[i]) << i;
    EXPECT_GT(returnTargets[i].z, 0.f) << "aimed into the opponent's half";
  }
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

}  // namespace
