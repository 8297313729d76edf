#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws the objects of its culling mask as seen from its object: to the screen, or into a
// target texture. Cameras with a target texture draw first; then the rest by depth.
class Camera final : public Component {
 public:
  Camera() = default;
  // Vertical, in degrees.
  float fieldOfView = 50.f;
  float nearClipPlane = 0.1f;
  float farClipPlane = 400.f;
  Color backgroundColor{0.53f, 0.74f, 0.92f, 1};
  // Layers drawn, one bit per layer.
  std::uint32_t cullingMask = 0xffffffffu;
  std::shared_ptr<RenderTexture> targetTexture;
  // Lower draws first.
  float depth = 0.f;

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();
  static constexpr const char* kMainCameraTag = "MainCamera";

  // Width over height of what it draws into.
  float aspect() const;
  // World to view in GL's right-handed convention (the view looks down -z).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // World point to screen pixels (origin bottom-left) and depth in metres along the view.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
};

}  // namespace engine
