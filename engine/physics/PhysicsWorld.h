#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Run.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Rigidbody;

// The run's physics simulation on Bullet: keeps one Bullet object per enabled collider in step
// with the transforms, simulates the bodies each fixed step and delivers the contact notices.
class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  static PhysicsWorld& Get() { return Run::Get<PhysicsWorld>(); }
  static PhysicsWorld* Find() { return Run::Find<PhysicsWorld>(); }

  int Order() const override { return -100; }
  void FixedStep() override;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);

  // Brings every Bullet object up to date with its transform and shape.
  void Sync(bool force = false);

  bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, std::uint32_t mask, RaycastHit& hit);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, std::uint32_t mask,
                  RaycastHit& hit);
  void SetGravity(const Vector3& g);
  // Bumped when the layer matrix changes, so filters are rebuilt.
  static void NoteMatrixChanged();

  struct Entry;

 private:
  void Rebuild(Entry& e, Rigidbody* body);
  void Unlink(Entry& e);
  void PlaceFromTransform(Entry& e);
  // Rebuilds or places one entry when its collider, body or transform changed.
  void SyncEntry(Entry& e, std::uint64_t matrix);
  // Whether the collider, its transform at version, still describes itself as when its Bullet
  // object was built.
  bool SameShape(Entry& e, std::uint64_t version);
  void WriteBack();
  void PlaceMoved();
  void DispatchTriggers();
  void DispatchCollisions();
  Rigidbody* MainBodyFor(Collider* c) const;
  // MainBodyFor, remembered until objects, components, bodies, colliders or trigger flags change.
  Rigidbody* CachedMainBodyFor(Entry& e);

  // A solid collider on layer changed in a way a query could see: placed, moved by the step,
  // built, rebuilt or taken away. (A collider off every mask, or a trigger, no query sees.)
  void NoteSeen(int layer) {
    if (layer >= 0 && layer < 32) seen_[static_cast<size_t>(layer)] = ++seenCount_;
  }
  // The count at the last change a query on mask could see: while it stands (after the query's
  // own sync), the same query gives the same answer.
  std::uint64_t StampOf(std::uint32_t mask) const;

  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> stillPairs_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  // Sorted by id, the order in which the colliders joined: Bullet gets its objects, and the
  // contacts go out, in the same order in every run, whatever the memory addresses. A vector,
  // since it is walked several times a step and changes seldom.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<const Collider*, Entry*> byCollider_;
  std::vector<Rigidbody*> bodies_;
  std::uint64_t nextId_ = 1;
  std::uint64_t poses_ = 0;
  std::uint64_t lastChange_ = ~0ull;
  std::uint64_t matrixSeen_ = 0;
  bool structureDirty_ = true;
  // Bumped whenever what MainBodyFor answers may have changed.
  std::uint64_t bodyAnswers_ = 1;
  std::uint64_t bodyAnswersStructure_ = 0;
  // Per layer, the count of query-visible changes at its last one.
  std::array<std::uint64_t, 32> seen_{};
  std::uint64_t seenCount_ = 0;
  // The last few rays asked, with what they met (hit is valid when met), at stamp on their mask.
  struct KeptRay {
    bool used = false;
    std::uint64_t stamp = 0;
    std::uint32_t mask = 0;
    Vector3 origin{0}, dir{0};
    float maxDistance = 0;
    bool met = false;
    RaycastHit hit;
  };
  std::array<KeptRay, 4> keptRays_{};
  size_t nextKeptRay_ = 0;
  // The last sphere cast's start: what its start sphere was found sunk into, at stamp on its mask.
  struct KeptStart {
    bool used = false;
    std::uint64_t stamp = 0;
    std::uint32_t mask = 0;
    Vector3 origin{0};
    float radius = 0;
    std::vector<const btCollisionObject*> sunkInto;
  };
  KeptStart keptStart_;
  // Pairs of entry ids touching at the last step, sorted.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> triggerPairs_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> collisionPairs_;
};

}  // namespace engine
