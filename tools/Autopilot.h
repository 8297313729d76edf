#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GameManager;

// The autoplay bot: plays the human side of a match through the scripted input source as a
// person would. It serves after a moment's thought, runs with the stick towards where the
// opponent's ball will land when the body is its to steer, and presses a shot button once the
// ball is in the hit zone, a little late now and then. Seeded, so a run can be replayed.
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
  float missChance = 0.14f;
  // The run aims this far behind the landing point, towards the own baseline.
  float standBehind = 0.8f;
  // Metres of distance that give a full stick.
  float stickRange = 1.2f;

  // Makes the bot on its own object, surviving the per-point reloads.
  static Autopilot* Create(std::uint64_t seed);

  void Update() override;

 private:
  // Reads the controls guide for a moment and presses its Continue.
  void ControlGuide(GameManager& match);
  void Serve(GameManager& match);
  void Rally(GameManager& match);
  float Uniform(float a, float b);
  void Stick(const engine::Vector2& v);

  std::mt19937_64 rng_;
  engine::Ref<GameManager> match_;
  float serveAt_ = -1.f;
  float guideAt_ = -1.f;
  bool swingDecided_ = false;
  engine::Vector2 serveAim_{0.f};
  std::string shot_;
};
