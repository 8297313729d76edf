/*
 * Finds the main camera and turns its object's pose and lens settings into matrices.
 * WorldToScreenPoint runs a point through both matrices and scales the result to the target
 * texture, or to the screen when there is none, the same choice aspect makes.
 */
#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/FindObjects.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
  for (Camera* c : ObjectsWith<Camera>()) {
    GameObject* go = c->gameObject();
    if (go->activeInHierarchy() && go->CompareTag(kMainCameraTag) && c->enabled()) return c;
  }
  return nullptr;
}

float Camera::aspect() const {
  if (targetTexture) return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform* t = transform();
  // The object's scale is left out, so resizing it can't distort the view.
  glm::mat4 world = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
  // The game's frame is left-handed with +z forward; GL looks down -z.
  return glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(fieldOfView * math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix() * view;
  const float w = clip.w != 0.f ? clip.w : 1e-6f;
  const float pw = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  const float ph = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // Points behind the camera get a negative depth and mirrored x and y, so check z before using
  // them.
  return Vector3((clip.x / w * 0.5f + 0.5f) * pw, (clip.y / w * 0.5f + 0.5f) * ph, -view.z);
}

}  // namespace engine
