#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::uint64_t g_changes = 0;
std::uint64_t g_colliderChanges = 0;
}  // namespace

std::uint64_t Transform::changeCount() { return g_changes; }
std::uint64_t Transform::colliderChangeCount() { return g_colliderChanges; }

// Writing the very value already held (bit for bit) changes nothing, so nothing is told; poses
// are often written again unchanged every frame.
template <class V>
void Transform::SetLocal(V& field, const V& value) {
  if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
  field = value;
  Touched();
}

// A change tells this transform and everything below that is not quiet already, and leaves
// them all quiet; the global counts move once for the change.
void Transform::Touched() {
  ++g_changes;
  if (quiet_ ? quietCollider_ : TellSubtree()) ++g_colliderChanges;
}

// Returns whether this transform or one below it carries a collider.
bool Transform::TellSubtree() {
  ++version_;
  quiet_ = true;
  bool collider = carriesCollider_;
  // Most transforms below a moved one have no children of their own: those are told here,
  // without a call each.
  for (Transform* c : children_) {
    if (c->quiet_) {
      collider |= c->quietCollider_;
    } else if (c->children_.empty()) {
      ++c->version_;
      c->quiet_ = true;
      c->quietCollider_ = c->carriesCollider_;
      collider |= c->carriesCollider_;
    } else {
      collider |= c->TellSubtree();
    }
  }
  quietCollider_ = collider;
  return collider;
}

void Transform::EndQuiet() const {
  for (const Transform* t = this; t && t->quiet_; t = t->parent_) t->quiet_ = false;
}

const glm::mat4& Transform::WorldMatrix() const {
  if (worldMatrixVersion_ != version_) {
    Observe();
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1), localScale_);
    worldMatrix_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldMatrixVersion_ = version_;
  }
  return worldMatrix_;
}

const glm::mat4& Transform::InverseWorldMatrix() const {
  if (inverseWorldMatrixVersion_ != version_) {
    Observe();
    inverseWorldMatrix_ = glm::inverse(WorldMatrix());
    inverseWorldMatrixVersion_ = version_;
  }
  return inverseWorldMatrix_;
}

glm::mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }
glm::mat4 Transform::worldToLocalMatrix() const { return InverseWorldMatrix(); }

// Read far more often than written (every pose, trigger and aim reads it), so it is kept like the
// matrices: the same product, worked out once per version.
Vector3 Transform::WorkOutPosition() const {
  Observe();
  worldPosition_ = parent_->TransformPoint(localPosition_);
  worldPositionVersion_ = version_;
  worldPositionParent_ = parent_;
  return worldPosition_;
}

void Transform::set_position(const Vector3& p) {
  SetLocal(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::WorkOutRotation() const {
  Observe();
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  worldRotationVersion_ = version_;
  return worldRotation_;
}

void Transform::set_rotation(const Quaternion& r) {
  SetLocal(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r));
}

// Both values are worked out in the parent's space first (neither depends on this transform's own
// pose), then the subtree is told once: the physics write-back places every moved body this way.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  const Vector3 position = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Quaternion rotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
  if (std::memcmp(&localPosition_, &position, sizeof position) == 0 &&
      std::memcmp(&localRotation_, &rotation, sizeof rotation) == 0)
    return;
  localPosition_ = position;
  localRotation_ = rotation;
  Touched();
}

void Transform::set_localPosition(const Vector3& p) { SetLocal(localPosition_, p); }
void Transform::set_localRotation(const Quaternion& r) { SetLocal(localRotation_, glm::normalize(r)); }
void Transform::set_localScale(const Vector3& s) { SetLocal(localScale_, s); }

Vector3 Transform::lossyScale() const {
  if (worldScaleVersion_ != version_) {
    Observe();
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    worldScaleVersion_ = version_;
  }
  return worldScale_;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && (p == this || p->IsChildOf(this))) return;
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = gameObject()->activeInHierarchy();
  if (parent_) {
    auto& ch = parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
  }
  parent_ = p;
  World::TreeChanged();
  if (p) {
    // What p remembers of a collider below it no longer covers its subtree.
    p->Observe();
    p->children_.push_back(this);
    if (p->gameObject()->scene() != gameObject()->scene()) World::Get().MoveToScene(gameObject(), p->gameObject()->scene());
  }
  if (worldPositionStays) {
    localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * worldRot : worldRot);
    Vector3 ps = p ? p->lossyScale() : Vector3(1);
    localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                          ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  Touched();
  const bool nowActive = gameObject()->activeInHierarchy();
  if (wasActive && !nowActive) World::Get().Deactivated(gameObject());
  if (!wasActive && nowActive) World::Get().Activated(gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    int i = 0;
    for (GameObject* r : gameObject()->scene()->GetRootGameObjects()) {
      if (r == gameObject()) return i;
      ++i;
    }
    return 0;
  }
  auto& ch = parent_->children_;
  return static_cast<int>(std::find(ch.begin(), ch.end(), this) - ch.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& ch = parent_->children_;
  ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
  index = std::max(0, std::min(index, static_cast<int>(ch.size())));
  ch.insert(ch.begin() + index, this);
  ++g_changes;
  World::TreeChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_)
    if (c->gameObject()->name() == head) {
      if (slash == std::string::npos) return c;
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  return nullptr;
}

void Transform::DetachChildren() {
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 d = worldPosition - position();
  if (math::SqrMagnitude(d) < 1e-12f) return;
  set_rotation(math::LookRotation(d, worldUp));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = math::AngleAxis(degrees, axis);
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(WorldMatrix() * glm::vec4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(InverseWorldMatrix() * glm::vec4(p, 1));
}
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(WorldMatrix() * glm::vec4(v, 0)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(InverseWorldMatrix() * glm::vec4(v, 0));
}

}  // namespace engine
