/*
 * Throws a burst of particles from the object's position and moves them itself each frame until
 * they reach their lifetime. Playing refills the list from scratch; the update ages, pulls down
 * and removes particles, then bursts again or goes idle once none are left.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::Play() {
  particles_.clear();
  // A hit's burst is made inside the step that strikes the ball: room for it is taken at once.
  if (burstCount > 0) particles_.reserve(static_cast<size_t>(burstCount));
  playing_ = true;
  const Vector3 origin = transform()->position();
  const Quaternion turn = transform()->rotation();
  for (int i = 0; i < burstCount; ++i) {
    const float tilt = Random::Range(0.f, spreadAngle) * math::Deg2Rad;
    const float around = Random::Range(0.f, 2.f * math::kPi);
    // Tilt is measured from +Y: 0 gives (0, 1, 0), and 90 degrees with around at 0 gives (1, 0,
    // 0). The object's rotation then turns the whole cone.
    const Vector3 dir(std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around));
    Particle p;
    p.position = origin;
    p.velocity = turn * dir * startSpeed * Random::Range(0.6f, 1.f);
    p.color = colors.empty() ? Color(1) : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  if (!playing_) return;
  const float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  if (particles_.empty()) {
    if (loop)
      Play();
    else
      playing_ = false;
  }
}

}  // namespace engine
