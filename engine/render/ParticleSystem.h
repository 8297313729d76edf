#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A burst of small camera-facing squares thrown out from the object, falling and fading: hit
// sparks, confetti. Plays when enabled unless told otherwise.
class ParticleSystem final : public Component {
 public:
  ParticleSystem() = default;
  int burstCount = 40;
  float lifetime = 1.2f;
  float startSpeed = 3.f;
  float startSize = 0.08f;
  float gravity = 4.f;
  // Directions within this angle (degrees) of the object's up axis.
  float spreadAngle = 45.f;
  // Each particle takes one of these at random.
  std::vector<Color> colors{{1, 1, 1, 1}};
  bool playOnEnable = true;
  // Bursts again when every particle has died.
  bool loop = false;
  std::shared_ptr<Material> material;

  void Play();
  void Stop() { particles_.clear(); playing_ = false; }
  bool isPlaying() const { return playing_; }
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float age = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Update() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
};

}  // namespace engine
