#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GameManager;
class LuckyShot;
class LuckyTarget;
class ShotManager;

// The autoplay bot: plays the human side of a match through the scripted input source as a
// person would. It serves after a moment's thought; while the opponent's ball comes over it
// steers the aim marker away from the opponent (deep to the open side, now and then short), and
// when the body is its own to steer it runs towards the landing point or back to the baseline.
// It presses a shot button once the ball is about to reach the hit zone, picking a shot that
// clears the net towards the marker, and now and then it is not in time. In Lucky Shot it aims
// each return through where the moving target will be when the ball gets there. Seeded, so a run
// can be replayed.
class Autopilot : public engine::Behaviour {
 public:
  explicit Autopilot(std::uint64_t seed = 1) : rng_(seed) {}

  // Seconds between the serve stance and the serve press.
  float serveThinkMin = 0.5f;
  float serveThinkMax = 1.3f;
  // How long before the ball reaches the body the shot button is pressed.
  float pressLeadMin = 0.25f;
  float pressLeadMax = 0.45f;
  // How often the press does not come in time.
  float missChance = 0.08f;
  // How often a rally shot is aimed short, just past the kitchen, instead of deep.
  float shortChance = 0.2f;
  // The aimed spot on the opponent's half: |x| within the wide band, z deep or short.
  float wideMin = 0.3f;
  float wideMax = 2.2f;
  float deepMin = 4.2f;
  float deepMax = 6.f;
  float shortMin = 2.3f;
  float shortMax = 3.3f;
  // Dinks are aimed into the kitchen.
  float dinkMin = 1.f;
  float dinkMax = 1.9f;
  // The opponent this close to the middle leaves both sides open.
  float openSideSlack = 0.4f;
  // The height a shot must pass the net at, with the ball struck this low.
  float netClearance = 1.1f;
  float strikeHeight = 0.3f;
  // Where the body goes back to after its own shot.
  engine::Vector2 readySpot{0.f, -6.3f};
  // The run aims this far behind the landing point, towards the own baseline.
  float standBehind = 0.8f;
  // Metres of distance that give a full stick, and the distance counted as there.
  float stickRange = 1.2f;
  float closeEnough = 0.15f;

  // Lucky Shot: how often the press does not come in time, and the height the return should pass
  // the target at.
  float luckyMissChance = 0.2f;
  float targetHeight = 0.75f;
  // Where the bot expects to strike the machine's ball, relative to the body.
  float strikeHeightLucky = 0.3f;
  float strikeAhead = 0.5f;

  // Makes the bot on its own object, surviving the per-point reloads.
  static Autopilot* Create(std::uint64_t seed);

  void Update() override;

 private:
  // Reads the controls guide for a moment and presses its Continue.
  void ControlGuide(GameManager& match);
  void Serve(GameManager& match);
  void Rally(GameManager& match);
  // The target practice: Continue, then aim every return at the moving target.
  void LuckyRound(LuckyShot& round);
  // Where the target will stand `ahead` seconds from now, from its loop of waypoints.
  static engine::Vector3 PredictTarget(const LuckyTarget& target, float ahead);
  // The spot the next shot goes to, chosen once per incoming ball.
  engine::Vector2 ChooseAim(bool dinking);
  // The shot button for a strike from `from` towards `to`: one whose arc clears the net.
  std::string ChooseShot(const ShotManager* shots, const engine::Vector3& from, const engine::Vector3& to,
                         bool dinking);
  // The stick that takes `at` towards `goal`, slowing down on the last stickRange metres.
  engine::Vector2 StickTowards(const engine::Vector2& at, const engine::Vector2& goal) const;
  float Uniform(float a, float b);
  void Stick(const engine::Vector2& v);

  std::mt19937_64 rng_;
  engine::Ref<GameManager> match_;
  engine::Ref<LuckyShot> round_;
  float serveAt_ = -1.f;
  float guideAt_ = -1.f;
  bool swingDecided_ = false;
  // The press lead for the ball on its way, or negative before one is chosen.
  float pressLead_ = -1.f;
  bool aimChosen_ = false;
  engine::Vector2 aim_{0.f};
  engine::Vector2 serveAim_{0.f};
  std::string shot_;
};
