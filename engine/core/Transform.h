#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of a game object in its parent's space, and the hierarchy.
class Transform final : public Component {
 public:
  // Read far more often than worked out again: the kept value is answered here, in the caller.
  Vector3 position() const {
    if (!parent_) return localPosition_;
    if (worldPositionVersion_ == version_ && worldPositionParent_ == parent_) return worldPosition_;
    return WorkOutPosition();
  }
  void set_position(const Vector3& p);
  Quaternion rotation() const {
    if (worldRotationVersion_ == version_) return worldRotation_;
    return WorkOutRotation();
  }
  void set_rotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& r);
  Vector3 localScale() const { return localScale_; }
  void set_localScale(const Vector3& s);
  Vector3 lossyScale() const;
  // Degrees, in [0, 360).
  Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
  void set_eulerAngles(const Vector3& e) { set_rotation(math::Euler(e)); }
  Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void set_localEulerAngles(const Vector3& e) { set_localRotation(math::Euler(e)); }

  Vector3 forward() const { return rotation() * math::Forward; }
  Vector3 right() const { return rotation() * math::Right; }
  Vector3 up() const { return rotation() * math::Up; }
  void set_forward(const Vector3& f) { set_rotation(math::LookRotation(f)); }

  Transform* parent() const { return parent_; }
  Transform* root() const;
  // With worldPositionStays the world pose is kept; otherwise the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  // A descendant by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  void DetachChildren();

  // Turns only; the position stays.
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = math::Up);
  void Translate(const Vector3& delta) { set_position(position() + delta); }
  // Rotates by Euler angles in degrees about the object's own axes.
  void Rotate(const Vector3& eulerDegrees) { set_localRotation(localRotation_ * math::Euler(eulerDegrees)); }
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Directions ignore scale.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  // Bumped on every change of any transform (writing the value already held is none): lets
  // physics and navigation resync cheaply.
  static std::uint64_t changeCount();
  // Bumped on every change of a transform that carries a collider, or of one above it: physics
  // queries need to resync only when something they can hit may have moved.
  static std::uint64_t colliderChangeCount();
  // Set by the physics world on the transform of every collider it keeps; it stays set.
  void MarkCarriesCollider() {
    carriesCollider_ = true;
    Observe();
  }
  // Moves whenever the world pose may have changed since the version was last read (only
  // equality with a version read before means anything).
  std::uint64_t version() const {
    Observe();
    return version_;
  }

 private:
  friend class GameObject;
  friend class World;
  void Touched();
  bool TellSubtree();
  // A transform is quiet while it and everything below it have moved on from the versions last
  // read of them: a change above then has nothing to tell them (whoever read a version before
  // already sees it differ). Reading a version (or working out a world pose from it) ends the
  // quiet of the transform and of the quiet ones above it; a quiet transform's parent is quiet
  // only when all its children are.
  void Observe() const {
    if (quiet_) EndQuiet();
  }
  void EndQuiet() const;
  template <class V>
  void SetLocal(V& field, const V& value);
  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
  bool carriesCollider_ = false;
  mutable bool quiet_ = false;
  // Whether this transform or one below it carried a collider when the quiet began.
  bool quietCollider_ = false;
  Vector3 WorkOutPosition() const;
  Quaternion WorkOutRotation() const;
  const glm::mat4& WorldMatrix() const;
  const glm::mat4& InverseWorldMatrix() const;
  // World pose worked out at a version, since every change of this transform or a parent moves it.
  // The position also remembers the parent it was worked out under: teardown detaches objects
  // without moving their version, and the position must then read as the local one again.
  mutable glm::mat4 worldMatrix_{1};
  mutable glm::mat4 inverseWorldMatrix_{1};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1};
  mutable Vector3 worldPosition_{0};
  mutable const Transform* worldPositionParent_ = nullptr;
  mutable std::uint64_t worldPositionVersion_ = ~0ull;
  mutable std::uint64_t worldScaleVersion_ = ~0ull;
  mutable std::uint64_t worldMatrixVersion_ = ~0ull;
  mutable std::uint64_t inverseWorldMatrixVersion_ = ~0ull;
  mutable std::uint64_t worldRotationVersion_ = ~0ull;
};

}  // namespace engine
