#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxRoundSearch.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/Rigidbody.h"

static_assert(sizeof(btScalar) == 4, "the float build of Bullet is linked; its headers must agree");

namespace engine {

namespace {
btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 Gl(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion Bt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion Gl(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Overlaps shallower than this count as touching for triggers and collision notices.
constexpr float kTouchTolerance = 1e-4f;
// A cast leaves out what its start sphere is sunk into deeper than this; a sphere that merely
// grazes a surface at its start still hits it when it moves into it.
constexpr float kStartOverlapDepth = 1e-4f;
// Bullet's default margin is too thick for thin shapes such as the net.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinimumSize = 1e-4f;
// Casts and rays farther than this are cut, Bullet dislikes infinite ends.
constexpr float kLongestQuery = 1e5f;

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDescription& d) {
  switch (d.kind) {
    case ShapeDescription::Kind::Box: {
      const btVector3 half = Bt(glm::max(d.size * 0.5f, Vector3(kMinimumSize)));
      auto box = std::make_unique<btBoxShape>(half);
      const float smallest = std::min(half.x(), std::min(half.y(), half.z()));
      box->setMargin(std::min(kDefaultMargin, 0.2f * smallest));
      return box;
    }
    case ShapeDescription::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, kMinimumSize));
    case ShapeDescription::Kind::Capsule: {
      const float r = std::max(d.radius, kMinimumSize);
      const float segment = std::max(0.f, d.height - 2.f * r);
      if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(r, segment);
      if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, segment);
      return std::make_unique<btCapsuleShape>(r, segment);
    }
  }
  return std::make_unique<btSphereShape>(kMinimumSize);
}

// Moves whenever any world's entries come, go or get a new Bullet object.
std::uint64_t& EntriesRevision() {
  static std::uint64_t v = 1;
  return v;
}

std::uint64_t& MatrixVersion() {
  static std::uint64_t v = 1;
  return v;
}

// Whether any component of the object hears contact notices; most touching objects have none.
bool HearsContacts(const GameObject* go) {
  static std::uint64_t version = 0;
  static std::vector<const GameObject*> hearing;
  if (version != World::structureVersion()) {
    hearing.clear();
    for (ContactHandler* h : ObjectsWith<ContactHandler>()) hearing.push_back(dynamic_cast<Component*>(h)->gameObject());
    version = World::structureVersion();
  }
  return std::find(hearing.begin(), hearing.end(), go) != hearing.end();
}

template <class F>
void Deliver(GameObject* go, F f) {
  if (!go || !IsAlive(go) || !go->activeInHierarchy() || !HearsContacts(go)) return;
  // The listeners are gathered before any is told, as one may add or remove components; an
  // object seldom has more than a few.
  constexpr size_t kInline = 4;
  std::array<Ref<Component>, kInline> first;
  std::vector<Ref<Component>> more;
  size_t count = 0;
  for (auto& c : go->components())
    if (detail::ComponentAs<ContactHandler>(c.get())) {
      if (count < kInline) first[count] = c.get();
      else more.emplace_back(c.get());
      ++count;
    }
  for (size_t i = 0; i < count; ++i) {
    Component* c = i < kInline ? first[i].get() : more[i - kInline].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* handler = detail::ComponentAs<ContactHandler>(c);
    SafeCall(c, "contact notice", [&] { f(handler); });
  }
}

// The objects told about a contact of collider c: its own, and its body's when that is elsewhere.
template <class F>
void DeliverTo(Collider* c, F f) {
  GameObject* own = c->gameObject();
  Rigidbody* body = c->attachedRigidbody();
  GameObject* bodyObject = body ? body->gameObject() : nullptr;
  Deliver(own, f);
  if (bodyObject && bodyObject != own) Deliver(bodyObject, f);
}

// Whether a notice to collider c would reach any listener.
bool Heard(Collider* c) {
  GameObject* own = c->gameObject();
  if (HearsContacts(own)) return true;
  Rigidbody* body = c->attachedRigidbody();
  return body && HearsContacts(body->gameObject());
}
}  // namespace

namespace {
// One narrow-phase test of a trigger against a collider without a body, with the placements both
// had: while neither is placed again its answer stands.
struct TriggerTest {
  std::uint64_t other = 0;
  std::uint64_t otherPose = 0;
  std::uint64_t selfPose = 0;
  bool touching = false;
};
}  // namespace

// One enabled collider's Bullet object and what it was built from.
struct PhysicsWorld::Entry {
  std::uint64_t id = 0;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's, for as long as it lives
  Ref<Collider> ref;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when it is a body's shape
  Rigidbody* body = nullptr;
  ShapeDescription desc;
  // At transform version describedAt, with these inputs, the collider described itself as desc.
  ShapeInputs inputs;
  std::uint64_t describedAt = ~0ull;
  // The transform's scale desc was last found from (the description depends only on the inputs
  // and the scale).
  Vector3 scale{0};
  bool trigger = false;
  int layer = 0;
  std::uint64_t matrix = 0;
  std::uint64_t version = ~0ull;  // transform version last placed into or read from Bullet
  std::uint64_t placedAt = 0;     // the narrow phase that first sees its latest placement
  std::uint64_t pose = 0;         // new, from a count shared by all entries, at every placement
  bool built = false;
  // Whether Bullet's broadphase holds the bounds its last full bounds update worked out at the
  // object's present placement (only for objects Bullet's step never moves: those without a body
  // and kinematic bodies).
  bool boundsFresh = false;
  // Whether those bounds were found to lie in the object's tree leaf since Bullet last updated it:
  // until it updates them again (the object placed again), restaging needs no new check.
  bool restageChecked = false;
  // MainBodyFor's answer, valid while mainBodyAt is the world's current answer stamp.
  Rigidbody* mainBody = nullptr;
  std::uint64_t mainBodyAt = 0;
  // Whether it is quiet in a contact: no simulated body and no listener hearing its notices. Valid
  // for the structure and hierarchy versions it was worked out at, and until it is built again.
  mutable bool quiet = false;
  mutable std::uint64_t quietStructure = 0;
  mutable std::uint64_t quietHierarchy = 0;
  // A trigger's tests of the last step against colliders without a body, and its bounds as worked
  // out at placement boundsPose.
  std::vector<TriggerTest> triggerTests;
  btDbvtVolume triggerBounds;
  std::uint64_t boundsPose = ~0ull;
  // Bullet's angular motion disc of shape discShape (its own getAngularMotionDisc answer, which
  // depends on the shape alone), forgotten when the shape goes.
  btScalar disc = 0;
  const btCollisionShape* discShape = nullptr;
  // A kinematic body's last velocities as Bullet worked them out from its placements kinematicFrom
  // and kinematicTo over kinematicStep (they depend on nothing else).
  bool kinematicKnown = false;
  btTransform kinematicFrom, kinematicTo;
  btScalar kinematicStep = 0;
  btVector3 kinematicLinear{0, 0, 0}, kinematicAngular{0, 0, 0};
  // The last sphere cast's first search at this collider, from shape (of those dimensions and
  // margin) placed at from, against target at placement pose.
  struct KeptCastStart {
    detail::CastStart start;
    const btConvexShape* shape = nullptr;
    const btCollisionShape* target = nullptr;
    std::uint64_t pose = 0;
    btVector3 dims{0, 0, 0}, scaling{0, 0, 0};
    btScalar margin = 0;
    btTransform from;
  };
  KeptCastStart castStart;
  // A body's last gyroscopic impulse as Bullet worked it out for the solver (its implicit term in
  // body space), from its local inverse inertia, angular velocity and turn over that step.
  bool gyroKnown = false;
  btVector3 gyroInertia{0, 0, 0}, gyroAngular{0, 0, 0}, gyroImpulse{0, 0, 0};
  btVector3 gyroBasis[3];
  btScalar gyroStep = 0;
  // The turn of a body's last integrated placement as Bullet worked it out from its basis,
  // angular velocity and step (its new origin depends on its origin and linear velocity alone).
  bool turnKnown = false;
  btVector3 turnFrom[3];
  btVector3 turnAngular{0, 0, 0};
  btScalar turnStep = 0;
  btMatrix3x3 turnTo;
};

namespace {
// Bullet's dispatcher, told which narrow phase it runs, so that pairs nothing can change are
// passed over.
class StepDispatcher final : public btCollisionDispatcher {
 public:
  explicit StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&StepDispatcher::NearCallback);
  }
  std::uint64_t narrowPhase = 1;

  // Bullet hands each pair of its hashed pair cache, in array order, through a callback object
  // to the near callback, which never asks for the pair to be removed; the pairs are walked here
  // directly in the same order (Bullet's other ways, a sorted walk or another cache, are kept).
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    if (info.m_deterministicOverlappingPairs || getNearCallback() != &StepDispatcher::NearCallback ||
        typeid(*pairCache) != typeid(btHashedOverlappingPairCache)) {
      btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
      return;
    }
    if (quietEpoch_ == 0 || World::structureVersion() != quietStructure_ || World::hierarchyStamp() != quietHierarchy_) {
      ++quietEpoch_;
      quietStructure_ = World::structureVersion();
      quietHierarchy_ = World::hierarchyStamp();
    }
    const std::uintptr_t quiet = quietEpoch_;
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair& pair = pairs[i];
      const auto mark = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
      if (mark == kTriggerPair || mark == quiet) continue;
      const Visit visit = VisitPair(pair, *this, info);
      if (visit == Visit::Trigger) pair.m_internalInfo1 = reinterpret_cast<void*>(kTriggerPair);
      else if (visit == Visit::Quiet) pair.m_internalInfo1 = reinterpret_cast<void*>(quiet);
    }
  }

 private:
  // Triggers find their overlaps with contact tests of their own and solid contacts with them
  // are never used, so such pairs are not worked out. A contact without a simulated body in it
  // only matters to listeners: with none on either side it is left out, and a listener that
  // comes later hears it begin. Two objects without a body only touch when their transforms move
  // them: while neither moved, the contact worked out before still holds.
  // Pairs with a trigger, and quiet pairs, leave before anything else is set up; most pairs are
  // one or the other. The direct walk marks them in the pair's spare field (Bullet's hashed pair
  // cache only clears it, when it adds a pair) and passes over marked pairs from then on: a pair
  // keeps its two objects while it lives, and an object keeps its trigger flag and body (a collider
  // whose flag, body or kinematic flag moves is built again, which takes its pairs away); whether
  // an object is quiet holds for the structure and hierarchy versions it was worked out at, so a
  // quiet pair's mark is the count of those versions' changes seen by the walk (never zero, the
  // field of a new pair). A quiet pair's contacts were forgotten when it was marked, and nothing
  // adds any while it is passed over.
  static constexpr std::uintptr_t kTriggerPair = ~std::uintptr_t(0);
  std::uintptr_t quietEpoch_ = 0;
  std::uint64_t quietStructure_ = 0;
  std::uint64_t quietHierarchy_ = 0;
  enum class Visit { Worked, Trigger, Quiet };
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    VisitPair(pair, dispatcher, info);
  }
  static Visit VisitPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const PhysicsWorld::Entry*>(
        static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const PhysicsWorld::Entry*>(
        static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserPointer());
    if (a && b) {
      if (a->trigger || b->trigger) return Visit::Trigger;
      if (Quiet(*a) && Quiet(*b)) {
        ForgetContacts(pair);
        return Visit::Quiet;
      }
    }
    NearPair(pair, dispatcher, info, a, b);
    return Visit::Worked;
  }
  [[gnu::noinline]] static void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info, const PhysicsWorld::Entry* a,
                                         const PhysicsWorld::Entry* b) {
    if (a && b) {
      const std::uint64_t now = static_cast<StepDispatcher&>(dispatcher).narrowPhase;
      if (!a->body && !b->body && pair.m_algorithm && a->placedAt < now && b->placedAt < now) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }
  // A body's kinematic flag is seen at every step's sync, which builds the entry again when it
  // moved, so within a step it is what it was when the entry was built.
  static bool Quiet(const PhysicsWorld::Entry& e) {
    if (e.quietStructure != World::structureVersion() || e.quietHierarchy != World::hierarchyStamp()) [[unlikely]]
      WorkOutQuiet(e);
    return e.quiet;
  }
  [[gnu::noinline]] static void WorkOutQuiet(const PhysicsWorld::Entry& e) {
    const bool simulated = e.body && !e.body->isKinematic;
    e.quiet = !simulated && !(e.ref && engine::Heard(e.collider));
    e.quietStructure = World::structureVersion();
    e.quietHierarchy = World::hierarchyStamp();
  }
  static void ForgetContacts(btBroadphasePair& pair) {
    if (pair.m_algorithm) ForgetManifolds(*pair.m_algorithm);
  }
  [[gnu::noinline]] static void ForgetManifolds(btCollisionAlgorithm& algorithm) {
    btManifoldArray manifolds;
    algorithm.getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
};
}  // namespace

namespace {
// The narrow phase of a box against a sphere or capsule: the same closest-point search Bullet's
// convex pair runs for these shapes (one search, no extra perturbed ones), whose single reported
// point depends only on the two shapes and placements. A body resting on the court meets the same
// placements step after step, so while they are the same, bit for bit, as at the last search,
// its report is handed to the manifold again instead of searching anew. The manifold itself is
// kept and refreshed exactly as Bullet's pair does.
class StillPairAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  StillPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btConvexPenetrationDepthSolver* solver)
      : btActivatingCollisionAlgorithm(ci), solver_(solver), manifold_(ci.m_manifold) {}
  ~StillPairAlgorithm() override {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!manifold_) {
      manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
      ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);
    const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
    btGjkPairDetector::ClosestPointInput input;
    input.m_maximumDistanceSquared = shape0->getMargin() + shape1->getMargin() +
                                     manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    input.m_maximumDistanceSquared *= input.m_maximumDistanceSquared;
    input.m_transformA = body0->getWorldTransform();
    input.m_transformB = body1->getWorldTransform();
    if (!Same(input, shape0, shape1)) {
      Report report;
      if (!detail::SearchBoxAndRound(shape0, shape1, input, report)) {
        btVoronoiSimplexSolver simplex;
        btGjkPairDetector detector(shape0, shape1, &simplex, solver_);
        detector.setMinkowskiA(shape0);
        detector.setMinkowskiB(shape1);
        detector.getClosestPoints(input, report, info.m_debugDraw);
      }
      last_ = report;
      lastInput_ = input;
      lastShapes_[0] = shape0;
      lastShapes_[1] = shape1;
      searched_ = true;
    }
    if (last_.found) result->addContactPoint(last_.normal, last_.point, last_.depth);
    if (ownManifold_) result->refreshContactPoints();
  }

  // Only the discrete step runs here; Bullet asks for times of impact only in its continuous one.
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return btScalar(1.);
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(btConvexPenetrationDepthSolver* s) : solver(s) {}
    btConvexPenetrationDepthSolver* solver;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper*,
                                                   const btCollisionObjectWrapper*) override {
      void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(StillPairAlgorithm));
      return new (mem) StillPairAlgorithm(ci, solver);
    }
  };

 private:
  // What the search told the manifold: at most one point.
  struct Report final : btDiscreteCollisionDetectorInterface::Result {
    bool found = false;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    btScalar depth = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& n, const btVector3& p, btScalar d) override {
      found = true;
      normal = n;
      point = p;
      depth = d;
    }
  };
  bool Same(const btGjkPairDetector::ClosestPointInput& input, const btConvexShape* a, const btConvexShape* b) const {
    return searched_ && lastShapes_[0] == a && lastShapes_[1] == b &&
           std::memcmp(&input.m_transformA, &lastInput_.m_transformA, sizeof(btTransform)) == 0 &&
           std::memcmp(&input.m_transformB, &lastInput_.m_transformB, sizeof(btTransform)) == 0 &&
           std::memcmp(&input.m_maximumDistanceSquared, &lastInput_.m_maximumDistanceSquared, sizeof(btScalar)) == 0;
  }

  btConvexPenetrationDepthSolver* solver_;
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  bool searched_ = false;
  const btConvexShape* lastShapes_[2] = {nullptr, nullptr};
  btGjkPairDetector::ClosestPointInput lastInput_;
  Report last_;
};

// Bullet's default configuration, with its penetration solver in reach.
class StepConfiguration final : public btDefaultCollisionConfiguration {
 public:
  explicit StepConfiguration(const btDefaultCollisionConstructionInfo& info) : btDefaultCollisionConfiguration(info) {}
  btConvexPenetrationDepthSolver* penetrationSolver() const { return m_pdSolver; }
};
}  // namespace

namespace {
// Bullet's island bookkeeping. Its union step walks every broadphase pair to join the islands of
// two objects that both merge islands (simulated bodies that answer contacts); with fewer than two
// such objects in the world no pair can join anything, and the walk is left out.
class StepIslands final : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    int merging = 0;
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* object = objects[i];
      if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
      if (object->mergesSimulationIslands()) ++merging;
      object->setCompanionId(-1);
      object->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    if (merging >= 2) findUnions(dispatcher, world);
  }
};

// Bullet's world, with its per-step bounds update passing over what cannot have moved.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Freed by Bullet's world as it frees its own.
    if (m_ownsIslandManager) {
      m_islandManager->~btSimulationIslandManager();
      btAlignedFree(m_islandManager);
    }
    m_islandManager = new (btAlignedAlloc(sizeof(StepIslands), 16)) StepIslands();
    m_ownsIslandManager = true;
  }

  // Bullet works out each kinematic body's velocities at every step from its placement at the last
  // step and its placement now (the same placement twice when it was not moved, or when it was
  // placed since: a placement sets both). A body standing still meets the same two placements
  // step after step; while they and the step are the same, bit for bit, as the last time, the
  // velocities it worked out then are set again instead of being worked out anew.
  void saveKinematicState(btScalar timeStep) override {
    // Only bodies can be kinematic: the world's bodies, in its order, are found again only when
    // the physics world adds or takes away an object.
    if (bodiesAt_ != EntriesRevision() || bodiesCount_ != m_collisionObjects.size()) {
      bodies_.clear();
      for (int i = 0; i < m_collisionObjects.size(); ++i)
        if (btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i])) bodies_.push_back(body);
      bodiesAt_ = EntriesRevision();
      bodiesCount_ = m_collisionObjects.size();
    }
    for (btRigidBody* body : bodies_) {
      if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      auto* e = static_cast<PhysicsWorld::Entry*>(body->getUserPointer());
      if (!e || body->getMotionState() || timeStep == btScalar(0.)) {
        body->saveKinematicState(timeStep);
        continue;
      }
      const btTransform& from = body->getInterpolationWorldTransform();
      const btTransform& to = body->getWorldTransform();
      if (e->kinematicKnown && std::memcmp(&from, &e->kinematicFrom, sizeof from) == 0 &&
          std::memcmp(&to, &e->kinematicTo, sizeof to) == 0 &&
          std::memcmp(&timeStep, &e->kinematicStep, sizeof timeStep) == 0) {
        body->setLinearVelocity(e->kinematicLinear);
        body->setAngularVelocity(e->kinematicAngular);
        body->setInterpolationLinearVelocity(e->kinematicLinear);
        body->setInterpolationAngularVelocity(e->kinematicAngular);
        body->setInterpolationWorldTransform(to);
        continue;
      }
      e->kinematicFrom = from;
      e->kinematicTo = to;
      e->kinematicStep = timeStep;
      body->saveKinematicState(timeStep);
      e->kinematicLinear = body->getLinearVelocity();
      e->kinematicAngular = body->getAngularVelocity();
      e->kinematicKnown = true;
    }
  }

  // Bullet integrates each moving body's placement twice a step, to predict it and to move it, and
  // the turn of the integrated placement depends only on the body's basis, angular velocity and
  // the step: within a step both integrations of a body that the solver left spinning as it was
  // meet the same ones, and so does a body that does not turn (a player's frozen rotation) from
  // step to step. While they are the same, bit for bit, the turn worked out then is taken, with
  // the origin moved as Bullet moves it.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      // Bullet scales the velocities by (1 - damping) to the power of the step: with no damping,
      // by one (a power of one is one), which leaves every velocity as it is. (Its extra damping,
      // which acts without any, is never asked for: the bodies here are all built with Bullet's
      // defaults.)
      if (body->getLinearDamping() != btScalar(0) || body->getAngularDamping() != btScalar(0))
        body->applyDamping(timeStep);
      Integrate(*body, timeStep, body->getInterpolationWorldTransform());
    }
  }

  // Bullet's integration of the bodies' placements after the solver (no continuous collision: a
  // body with a threshold for it, or restitution from predictive contacts, takes Bullet's own).
  void integrateTransforms(btScalar timeStep) override {
    if (m_applySpeculativeContactRestitution) {
      btDiscreteDynamicsWorld::integrateTransforms(timeStep);
      return;
    }
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold()) {
        integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        continue;
      }
      body->setHitFraction(1.f);
      if (body->isActive() && !body->isStaticOrKinematicObject()) {
        Integrate(*body, timeStep, predicted);
        body->proceedToTransform(predicted);
      }
    }
  }

  // Bullet makes predictive contacts only for a body whose motion in the step passes its threshold
  // for continuous collision: a body without one (zero, the default) has its motion predicted only
  // to be compared with nothing. With no such threshold on any body, only the rest of the step's
  // work is done: the last step's predictive contacts freed, every body's hit fraction reset.
  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
      }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
  }

  // Bullet's island bookkeeping, done in one pass for a world with at most one body it simulates:
  // no two objects can join an island then, so every object's island tag and solver companion end
  // as Bullet's two passes leave them (the body's island 0, everything else none), and the union
  // structure holds the one body's island and where the body is in the object list.
  void calculateSimulationIslands() override {
    int simulated = 0, at = -1;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      object->setHitFraction(btScalar(1.));
      if (object->isStaticOrKinematicObject()) {
        object->setIslandTag(-1);
        object->setCompanionId(-2);
      } else {
        object->setIslandTag(simulated++);
        object->setCompanionId(-1);
        at = i;
      }
    }
    if (simulated > 1) {
      btDiscreteDynamicsWorld::calculateSimulationIslands();
      return;
    }
    btUnionFind& islands = m_islandManager->getUnionFind();
    if (islands.getNumElements() != simulated) m_islandManager->initUnionFind(simulated);
    if (simulated == 1) {
      islands.getElement(0).m_id = 0;
      islands.getElement(0).m_sz = at;
    }
  }

  // Bullet's constraint solving for a world without joints and with at most one simulated body:
  // the same island steps (the body put to sleep when it is ready to, kinematic bodies waking what
  // they touch, the contacts needing a response gathered in the dispatcher's order and sorted by
  // island as Bullet sorts them), then one call of the solver with what Bullet's island callback
  // would hand it. Anything else takes Bullet's own.
  void solveConstraints(btContactSolverInfo& info) override {
    btUnionFind& islands = m_islandManager->getUnionFind();
    const int elements = islands.getNumElements();
    if (m_constraints.size() != 0 || elements > 1 || (elements == 1 && islands.getElement(0).m_id != 0) ||
        !m_islandManager->getSplitIslands() || info.m_minimumSolverBatchSize <= 1 ||
        getDispatchInfo().m_deterministicOverlappingPairs) {
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    m_sortedConstraints.resize(0);
    btDispatcher* dispatcher = getDispatcher();
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher->getNumManifolds());
    btCollisionObject* body = elements == 1 ? m_collisionObjects[islands.getElement(0).m_sz] : nullptr;
    if (body && body->getIslandTag() == 0 && body->getActivationState() != ACTIVE_TAG &&
        body->getActivationState() != DISABLE_DEACTIVATION)
      body->setActivationState(ISLAND_SLEEPING);
    islandManifolds_.resize(0);
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (!((a && a->getActivationState() != ISLAND_SLEEPING) || (b && b->getActivationState() != ISLAND_SLEEPING)))
        continue;
      if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) b->activate();
      if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) a->activate();
      if (dispatcher->needsResponse(a, b)) islandManifolds_.push_back(manifold);
    }
    // Bullet's sort, whose swaps move even manifolds of one island.
    islandManifolds_.quickSort(IslandOrder());
    solverBodies_.resize(0);
    solverManifolds_.resize(0);
    if (body && body->isActive()) {
      int run = 0;
      if (islandManifolds_.size() > 0 && IslandOf(islandManifolds_[0]) == 0)
        for (run = 1; run < islandManifolds_.size() && IslandOf(islandManifolds_[run]) == 0; ++run) {
        }
      solverBodies_.push_back(body);
      for (int i = 0; i < run; ++i) solverManifolds_.push_back(islandManifolds_[i]);
      if (solverManifolds_.size() > info.m_minimumSolverBatchSize) Solve(info);
    }
    Solve(info);
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }

  // Bullet works out every object's bounds afresh each step. An object without a body, or a
  // kinematic body, moves only when the physics world places it, which updates its bounds at once; until it is placed again
  // those are still exactly what working them out would give, so it is handed them as they are
  // (the broadphase is still told of each object in the same order, as its bookkeeping expects).
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
      auto* e = static_cast<PhysicsWorld::Entry*>(object->getUserPointer());
      if (e && e->boundsFresh) {
        auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
        if (Restage(proxy, e->restageChecked)) continue;
        e->restageChecked = false;
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        SetAabb(proxy, lo, hi);
      } else {
        const bool fresh = PlaceBounds(object);
        if (e) e->boundsFresh = fresh;
      }
    }
  }

  // Bullet's bounds update of one object (updateSingleAabb). For an object that never moves by
  // itself (static, or a kinematic body of moderate size), the bounds at its placement grown by
  // the contact threshold go to the broadphase; when they lie within the object's tree leaf the
  // broadphase leaves its trees and pairs as they are, and that bookkeeping is done here directly.
  // True when the broadphase now holds what the update would work out again until the object is
  // placed anew (Bullet's step never moves such an object); a body that moves by itself, or a
  // kinematic one too large for Bullet to treat as a moving object, takes Bullet's own call.
  bool PlaceBounds(btCollisionObject* object) {
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    if (!proxy) {
      updateSingleAabb(object);
      return false;
    }
    if (!object->isStaticOrKinematicObject()) {
      MovingBounds(object, proxy);
      return false;
    }
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    // Bullet tells a kinematic body of 1e6 units or more apart from the rest; well below that the
    // rounding of the size's square cannot matter.
    if (!object->isStaticObject() && !((hi - lo).length2() < btScalar(1e11))) {
      updateSingleAabb(object);
      return false;
    }
    TakeBounds(proxy, lo, hi);
    return true;
  }

 private:
  static bool SameVector(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
  }

  // A manifold's island as Bullet's island steps tell it: its first object's, or its second's
  // when the first is in none.
  static int IslandOf(const btPersistentManifold* m) {
    return m->getBody0()->getIslandTag() >= 0 ? m->getBody0()->getIslandTag() : m->getBody1()->getIslandTag();
  }
  struct IslandOrder {
    bool operator()(const btPersistentManifold* a, const btPersistentManifold* b) const {
      return IslandOf(a) < IslandOf(b);
    }
  };

  // The solver called as Bullet's island callback calls it with what it gathered, which is then
  // emptied.
  void Solve(const btContactSolverInfo& info) {
    m_constraintSolver->solveGroup(solverBodies_.size() ? &solverBodies_[0] : nullptr, solverBodies_.size(),
                                   solverManifolds_.size() ? &solverManifolds_[0] : nullptr, solverManifolds_.size(),
                                   nullptr, 0, info, m_debugDrawer, getDispatcher());
    solverBodies_.resize(0);
    solverManifolds_.resize(0);
  }

  std::vector<btRigidBody*> bodies_;
  std::uint64_t bodiesAt_ = ~0ull;
  int bodiesCount_ = -1;
  btAlignedObjectArray<btPersistentManifold*> islandManifolds_;
  btAlignedObjectArray<btCollisionObject*> solverBodies_;
  btAlignedObjectArray<btPersistentManifold*> solverManifolds_;

  // The body's placement integrated over the step (predictIntegratedTransform), its turn kept.
  static void Integrate(btRigidBody& body, btScalar step, btTransform& to) {
    auto* e = static_cast<PhysicsWorld::Entry*>(body.getUserPointer());
    if (!e) {
      body.predictIntegratedTransform(step, to);
      return;
    }
    const btTransform& from = body.getWorldTransform();
    const btMatrix3x3& basis = from.getBasis();
    const btVector3& angular = body.getAngularVelocity();
    if (e->turnKnown && SameVector(e->turnAngular, angular) && SameVector(e->turnFrom[0], basis[0]) &&
        SameVector(e->turnFrom[1], basis[1]) && SameVector(e->turnFrom[2], basis[2]) &&
        std::memcmp(&e->turnStep, &step, sizeof step) == 0) {
      to.setOrigin(from.getOrigin() + body.getLinearVelocity() * step);
      to.getBasis() = e->turnTo;
      return;
    }
    body.predictIntegratedTransform(step, to);
    for (int row = 0; row < 3; ++row) e->turnFrom[row] = basis[row];
    e->turnAngular = angular;
    e->turnStep = step;
    e->turnTo = to.getBasis();
    e->turnKnown = true;
  }

  // Bullet's bounds update of a body that moves by itself: its bounds at its placement and at its
  // interpolation placement (the same bounds when the two are the same, as after a placement),
  // both grown by the contact threshold, joined; bounds lying within its tree leaf are taken in
  // place as above. Bounds Bullet would take the body out of the simulation for take its own call.
  void MovingBounds(btCollisionObject* object, btDbvtProxy* proxy) {
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& at = object->getWorldTransform();
    btVector3 lo, hi;
    shape->getAabb(at, lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (getDispatchInfo().m_useContinuous && object->getInternalType() == btCollisionObject::CO_RIGID_BODY) {
      const btTransform& interpolated = object->getInterpolationWorldTransform();
      btVector3 lo2 = lo, hi2 = hi;
      if (std::memcmp(&interpolated, &at, sizeof at) != 0) {
        shape->getAabb(interpolated, lo2, hi2);
        lo2 -= threshold;
        hi2 += threshold;
      }
      lo.setMin(lo2);
      hi.setMax(hi2);
    }
    if (!((hi - lo).length2() < btScalar(1e11))) {
      updateSingleAabb(object);
      return;
    }
    TakeBounds(proxy, lo, hi);
  }

  // The broadphase told bounds equal to the ones it holds, and lying within the object's tree
  // leaf, leaves its trees and pairs as they are and only moves the object to the current stage,
  // at the head of that stage's list, and counts the call: that bookkeeping is done here directly.
  // Anything else (the object in the fixed set, bounds outside the leaf, a NaN) takes the full call.
  // Only the broadphase's update of this very object changes its leaf's volume or its bounds (tree
  // rebalancing moves inner nodes only), so a check passed once holds until the object is placed.
  bool Restage(btDbvtProxy* proxy, bool& checked) {
    if (!checked) {
      if (!InLeaf(proxy, proxy->m_aabbMin, proxy->m_aabbMax)) return false;
      checked = true;
    }
    MoveToCurrentStage(proxy);
    return true;
  }

  // New bounds for the proxy: taken in place where they lie within its tree leaf, else through the
  // broadphase's own update.
  [[gnu::always_inline]] void TakeBounds(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi) {
    if (InLeaf(proxy, lo, hi)) {
      proxy->m_aabbMin = lo;
      proxy->m_aabbMax = hi;
      MoveToCurrentStage(proxy);
    } else {
      SetAabb(proxy, lo, hi);
    }
  }

  // Bullet's broadphase update of a proxy in its dynamic set (btDbvtBroadphase::setAabb) when its
  // fixed set is empty and pairs are found at once, as here: the leaf moved in the tree with
  // Bullet's own update, the proxy moved to the head of the current stage, then the pairs of the
  // leaf's new volume added. Bullet finds those with its general walk of two trees, here one tree
  // against one leaf: the leaf never splits, so the walk is of the tree's nodes alone, popped in the
  // same order (the last pushed first, each node's children pushed first then second), with the
  // same test of each node's volume against the leaf's, the leaf itself passed over, and the same
  // pair added at each other leaf met. Anything else takes Bullet's own call.
  void SetAabb(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi) {
    auto* broadphase = static_cast<btDbvtBroadphase*>(m_broadphasePairCache);
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT || broadphase->m_sets[1].m_root || broadphase->m_deferedcollide) {
      broadphase->setAabb(proxy, lo, hi, m_dispatcher1);
      return;
    }
    btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    bool collide = false;
    ++broadphase->m_updates_call;
    if (Intersect(proxy->leaf->volume, bounds)) {
      const btVector3 delta = lo - proxy->m_aabbMin;
      btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * broadphase->m_prediction);
      if (delta[0] < 0) velocity[0] = -velocity[0];
      if (delta[1] < 0) velocity[1] = -velocity[1];
      if (delta[2] < 0) velocity[2] = -velocity[2];
      if (broadphase->m_sets[0].update(proxy->leaf, bounds, velocity, gDbvtMargin)) {
        ++broadphase->m_updates_done;
        collide = true;
      }
    } else {
      broadphase->m_sets[0].update(proxy->leaf, bounds);
      ++broadphase->m_updates_done;
      collide = true;
    }
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    RelinkToCurrentStage(broadphase, proxy);
    if (!collide) return;
    broadphase->m_needcleanup = true;
    const btDbvtNode* leaf = proxy->leaf;
    const btDbvtNode* root = broadphase->m_sets[0].m_root;
    if (!root || !leaf) return;
    // The walk holds at most one node more than the tree's depth, and the depth is below its count
    // of leaves.
    const size_t most = static_cast<size_t>(broadphase->m_sets[0].m_leaves) + 2;
    if (walk_.size() < most) walk_.resize(most);
    const btDbvtNode** stack = walk_.data();
    const btDbvtVolume& volume = leaf->volume;
    size_t depth = 0;
    stack[depth++] = root;
    do {
      const btDbvtNode* node = stack[--depth];
      if (node == leaf || !Intersect(node->volume, volume)) continue;
      if (node->isinternal()) {
        stack[depth++] = node->childs[0];
        stack[depth++] = node->childs[1];
      } else {
        broadphase->m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data),
                                                    static_cast<btBroadphaseProxy*>(leaf->data));
        ++broadphase->m_newpairs;
      }
    } while (depth != 0);
  }

  // The nodes still to visit in SetAabb's walk, kept between calls.
  std::vector<const btDbvtNode*> walk_;

  // Whether the broadphase, told these bounds for the proxy, would keep its trees as they are: the
  // proxy in the dynamic set and the bounds lying within its leaf.
  static bool InLeaf(const btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi) {
    if (!proxy || !proxy->leaf || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    return Intersect(proxy->leaf->volume, bounds) && proxy->leaf->volume.Contain(bounds);
  }

  // What the broadphase's update does besides its trees: counts the call and moves the proxy to the
  // head of the current stage's list.
  void MoveToCurrentStage(btDbvtProxy* proxy) {
    auto* broadphase = static_cast<btDbvtBroadphase*>(m_broadphasePairCache);
    ++broadphase->m_updates_call;
    RelinkToCurrentStage(broadphase, proxy);
  }
  // The proxy out of its stage's list and in at the head of the current stage's.
  static void RelinkToCurrentStage(btDbvtBroadphase* broadphase, btDbvtProxy* proxy) {
    btDbvtProxy*& from = broadphase->m_stageRoots[proxy->stage];
    if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
    else from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->stage = broadphase->m_stageCurrent;
    btDbvtProxy*& to = broadphase->m_stageRoots[broadphase->m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
  }
};
}  // namespace

namespace {
// Bullet's constraint solver. Its setup of each body adds the body's gyroscopic impulse, which
// depends only on the body's local inverse inertia, angular velocity and turn and on the step: a
// body turning the same way at the same rate (a player standing, or running straight, with its
// rotation frozen) meets the same inputs step after step, and while they are the same, bit for bit,
// the impulse worked out then is added again instead of being worked out anew.
class StepSolver final : public btSequentialImpulseConstraintSolver {
 protected:
  // Bullet's own body setup (its single-threaded build), with the kept impulse.
  void convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override {
    for (int i = 0; i < numBodies; i++) bodies[i]->setCompanionId(-1);
    m_tmpSolverBodyPool.reserve(numBodies + 1);
    // Emptied as Bullet's resize(0) does: its bodies need no destruction.
    m_tmpSolverBodyPool.resizeNoInitialize(0);
    for (int i = 0; i < numBodies; i++) {
      const int bodyId = getOrInitSolverBody(*bodies[i], info.m_timeStep);
      btRigidBody* body = btRigidBody::upcast(bodies[i]);
      if (!body || !body->getInvMass()) continue;
      btSolverBody& solverBody = m_tmpSolverBodyPool[bodyId];
      if (body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
        const btVector3 gyroForce = body->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce);
        solverBody.m_externalTorqueImpulse -= gyroForce * body->getInvInertiaTensorWorld() * info.m_timeStep;
      }
      if (body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
        solverBody.m_externalTorqueImpulse += body->computeGyroscopicImpulseImplicit_World(info.m_timeStep);
      if (body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
        solverBody.m_externalTorqueImpulse += BodyGyro(*body, info.m_timeStep);
    }
  }

  // Bullet's pass over the rows of one solver iteration, for contacts alone (no joints, no rolling
  // friction, rows in their own order, friction after the contacts) solved by its scalar row
  // solvers: each contact row, then each friction row bounded by its contact's impulse, the largest
  // squared residual kept. Anything else takes Bullet's own pass.
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
    if (numConstraints != 0 || m_tmpSolverNonContactConstraintPool.size() != 0 ||
        m_tmpSolverContactRollingFrictionConstraintPool.size() != 0 ||
        (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) ||
        m_resolveSingleConstraintRowLowerLimit != getScalarConstraintRowSolverLowerLimit() ||
        m_resolveSingleConstraintRowGeneric != getScalarConstraintRowSolverGeneric())
      return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                      constraints, numConstraints, info, debugDrawer);
    btScalar leastSquaresResidual = 0.f;
    if (iteration >= info.m_numIterations) return leastSquaresResidual;
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; j++) {
      const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
      const btScalar residual = Row<false>(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
      leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
    }
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; j++) {
      btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
      const btScalar totalImpulse = m_tmpSolverContactConstraintPool[f.m_frictionIndex].m_appliedImpulse;
      if (totalImpulse > btScalar(0)) {
        f.m_lowerLimit = -(f.m_friction * totalImpulse);
        f.m_upperLimit = f.m_friction * totalImpulse;
        const btScalar residual = Row<true>(m_tmpSolverBodyPool[f.m_solverBodyIdA], m_tmpSolverBodyPool[f.m_solverBodyIdB], f);
        leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
      }
    }
    return leastSquaresResidual;
  }

  // Bullet's conversion of the contacts into solver rows, one manifold at a time. A manifold of
  // the plain kind (see Plain) is converted here with the same steps on the same numbers, written
  // for what it is: a contact row warm-started from the point's last impulse and one friction row
  // along the sliding direction, without the checks for the cases it cannot meet. Any other takes
  // Bullet's own conversion.
  void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override {
    const bool plainMode = (info.m_solverMode & SOLVER_USE_WARMSTARTING) &&
                           !(info.m_solverMode & (SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                                  SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION));
    for (int i = 0; i < count; ++i) {
      if (plainMode && Plain(*manifolds[i])) ConvertPlain(manifolds[i], info);
      else convertContact(manifolds[i], info);
    }
  }

 private:
  static bool SameVector(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

  // Bullet's single-threaded row solvers without SIMD (its scalar reference ones): the rows are
  // solved here by the same steps when those are the ones it would call (a contact row has only a
  // lower limit, a friction row both).
  template <bool kUpperLimit>
  static btScalar Row(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& c) {
    btScalar deltaImpulse = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const btScalar deltaVel1Dotn = c.m_contactNormal1.dot(bodyA.internalGetDeltaLinearVelocity()) +
                                   c.m_relpos1CrossNormal.dot(bodyA.internalGetDeltaAngularVelocity());
    const btScalar deltaVel2Dotn = c.m_contactNormal2.dot(bodyB.internalGetDeltaLinearVelocity()) +
                                   c.m_relpos2CrossNormal.dot(bodyB.internalGetDeltaAngularVelocity());
    deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
    deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
    const btScalar sum = btScalar(c.m_appliedImpulse) + deltaImpulse;
    if (sum < c.m_lowerLimit) {
      deltaImpulse = c.m_lowerLimit - c.m_appliedImpulse;
      c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpperLimit && sum > c.m_upperLimit) {
      deltaImpulse = c.m_upperLimit - c.m_appliedImpulse;
      c.m_appliedImpulse = c.m_upperLimit;
    } else {
      c.m_appliedImpulse = sum;
    }
    bodyA.internalApplyImpulse(c.m_contactNormal1 * bodyA.internalGetInvMass(), c.m_angularComponentA, deltaImpulse);
    bodyB.internalApplyImpulse(c.m_contactNormal2 * bodyB.internalGetInvMass(), c.m_angularComponentB, deltaImpulse);
    return deltaImpulse * (1. / c.m_jacDiagABInv);
  }

  // A manifold whose objects have no anisotropic friction and whose points ask for no rolling or
  // spinning friction, no friction anchor and no contact stiffness, damping, CFM or ERP of their own.
  static bool Plain(const btPersistentManifold& m) {
    if (m.getBody0()->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION) ||
        m.getBody1()->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION))
      return false;
    constexpr int kOwnTerms = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                              BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING | BT_CONTACT_FLAG_FRICTION_ANCHOR;
    for (int j = 0; j < m.getNumContacts(); ++j) {
      const btManifoldPoint& cp = m.getContactPoint(j);
      if (cp.m_combinedRollingFriction > 0.f || (cp.m_contactPointFlags & kOwnTerms)) return false;
    }
    return true;
  }

  // Bullet's convertContact, setupContactConstraint, addFrictionConstraint and
  // setFrictionConstraintImpulse for a plain manifold under warm starting with one friction
  // direction that follows the sliding.
  void ConvertPlain(btPersistentManifold* manifold, const btContactSolverInfo& info) {
    btCollisionObject* colObj0 = const_cast<btCollisionObject*>(manifold->getBody0());
    btCollisionObject* colObj1 = const_cast<btCollisionObject*>(manifold->getBody1());
    const int idA = getOrInitSolverBody(*colObj0, info.m_timeStep);
    const int idB = getOrInitSolverBody(*colObj1, info.m_timeStep);
    btSolverBody* bodyA = &m_tmpSolverBodyPool[idA];
    btSolverBody* bodyB = &m_tmpSolverBodyPool[idB];
    if (bodyA->m_invMass.fuzzyZero() && bodyB->m_invMass.fuzzyZero()) return;
    btRigidBody* rb0 = bodyA->m_originalBody;
    btRigidBody* rb1 = bodyB->m_originalBody;
    const btScalar relaxation = info.m_sor;
    const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
    const btScalar cfm = info.m_globalCfm * invTimeStep;
    const btScalar erp = info.m_erp2;
    for (int j = 0; j < manifold->getNumContacts(); j++) {
      btManifoldPoint& cp = manifold->getContactPoint(j);
      if (!(cp.getDistance() <= manifold->getContactProcessingThreshold())) continue;
      const int frictionIndex = m_tmpSolverContactConstraintPool.size();
      btSolverConstraint& c = m_tmpSolverContactConstraintPool.expandNonInitializing();
      c.m_solverBodyIdA = idA;
      c.m_solverBodyIdB = idB;
      c.m_originalContactPoint = &cp;
      const btVector3 rel_pos1 = cp.getPositionWorldOnA() - colObj0->getWorldTransform().getOrigin();
      const btVector3 rel_pos2 = cp.getPositionWorldOnB() - colObj1->getWorldTransform().getOrigin();
      btVector3 vel1, vel2;
      bodyA->getVelocityInLocalPointNoDelta(rel_pos1, vel1);
      bodyB->getVelocityInLocalPointNoDelta(rel_pos2, vel2);
      const btVector3 vel = vel1 - vel2;
      const btScalar rel_vel = cp.m_normalWorldOnB.dot(vel);

      // The contact row.
      const btVector3 torqueAxis0 = rel_pos1.cross(cp.m_normalWorldOnB);
      c.m_angularComponentA = rb0 ? rb0->getInvInertiaTensorWorld() * torqueAxis0 * rb0->getAngularFactor() : btVector3(0, 0, 0);
      const btVector3 torqueAxis1 = rel_pos2.cross(cp.m_normalWorldOnB);
      c.m_angularComponentB = rb1 ? rb1->getInvInertiaTensorWorld() * -torqueAxis1 * rb1->getAngularFactor() : btVector3(0, 0, 0);
      {
        btVector3 vec;
        btScalar denom0 = 0.f;
        btScalar denom1 = 0.f;
        if (rb0) {
          vec = (c.m_angularComponentA).cross(rel_pos1);
          denom0 = rb0->getInvMass() + cp.m_normalWorldOnB.dot(vec);
        }
        if (rb1) {
          vec = (-c.m_angularComponentB).cross(rel_pos2);
          denom1 = rb1->getInvMass() + cp.m_normalWorldOnB.dot(vec);
        }
        c.m_jacDiagABInv = relaxation / (denom0 + denom1 + cfm);
      }
      if (rb0) {
        c.m_contactNormal1 = cp.m_normalWorldOnB;
        c.m_relpos1CrossNormal = torqueAxis0;
      } else {
        c.m_contactNormal1.setZero();
        c.m_relpos1CrossNormal.setZero();
      }
      if (rb1) {
        c.m_contactNormal2 = -cp.m_normalWorldOnB;
        c.m_relpos2CrossNormal = -torqueAxis1;
      } else {
        c.m_contactNormal2.setZero();
        c.m_relpos2CrossNormal.setZero();
      }
      btScalar restitution = 0.f;
      const btScalar penetration = cp.getDistance() + info.m_linearSlop;
      {
        const btVector3 v1 = rb0 ? rb0->getVelocityInLocalPoint(rel_pos1) : btVector3(0, 0, 0);
        const btVector3 v2 = rb1 ? rb1->getVelocityInLocalPoint(rel_pos2) : btVector3(0, 0, 0);
        const btVector3 v = v1 - v2;
        const btScalar rv = cp.m_normalWorldOnB.dot(v);
        c.m_friction = cp.m_combinedFriction;
        restitution = btFabs(rv) < info.m_restitutionVelocityThreshold ? btScalar(0.) : cp.m_combinedRestitution * -rv;
        if (restitution <= btScalar(0.)) restitution = 0.f;
      }
      c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
      if (rb0) bodyA->internalApplyImpulse(c.m_contactNormal1 * bodyA->internalGetInvMass(), c.m_angularComponentA, c.m_appliedImpulse);
      if (rb1)
        bodyB->internalApplyImpulse(-c.m_contactNormal2 * bodyB->internalGetInvMass(), -c.m_angularComponentB,
                                    -(btScalar)c.m_appliedImpulse);
      c.m_appliedPushImpulse = 0.f;
      {
        const btVector3 externalForceImpulseA = bodyA->m_originalBody ? bodyA->m_externalForceImpulse : btVector3(0, 0, 0);
        const btVector3 externalTorqueImpulseA = bodyA->m_originalBody ? bodyA->m_externalTorqueImpulse : btVector3(0, 0, 0);
        const btVector3 externalForceImpulseB = bodyB->m_originalBody ? bodyB->m_externalForceImpulse : btVector3(0, 0, 0);
        const btVector3 externalTorqueImpulseB = bodyB->m_originalBody ? bodyB->m_externalTorqueImpulse : btVector3(0, 0, 0);
        const btScalar vel1Dotn = c.m_contactNormal1.dot(bodyA->m_linearVelocity + externalForceImpulseA) +
                                  c.m_relpos1CrossNormal.dot(bodyA->m_angularVelocity + externalTorqueImpulseA);
        const btScalar vel2Dotn = c.m_contactNormal2.dot(bodyB->m_linearVelocity + externalForceImpulseB) +
                                  c.m_relpos2CrossNormal.dot(bodyB->m_angularVelocity + externalTorqueImpulseB);
        const btScalar rv = vel1Dotn + vel2Dotn;
        btScalar positionalError = 0.f;
        btScalar velocityError = restitution - rv;
        if (penetration > 0) {
          positionalError = 0;
          velocityError -= penetration * invTimeStep;
        } else {
          positionalError = -penetration * erp * invTimeStep;
        }
        const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
        const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
        if (!info.m_splitImpulse || (penetration > info.m_splitImpulsePenetrationThreshold)) {
          c.m_rhs = penetrationImpulse + velocityImpulse;
          c.m_rhsPenetration = 0.f;
        } else {
          c.m_rhs = velocityImpulse;
          c.m_rhsPenetration = penetrationImpulse;
        }
        c.m_cfm = cfm * c.m_jacDiagABInv;
        c.m_lowerLimit = 0;
        c.m_upperLimit = 1e10f;
      }

      // The friction row, along the sliding (or, without any, along a direction across the normal).
      c.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
      cp.m_lateralFrictionDir1 = vel - cp.m_normalWorldOnB * rel_vel;
      const btScalar lat_rel_vel = cp.m_lateralFrictionDir1.length2();
      if (lat_rel_vel > SIMD_EPSILON) cp.m_lateralFrictionDir1 *= 1.f / btSqrt(lat_rel_vel);
      else btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
      const btVector3& normalAxis = cp.m_lateralFrictionDir1;
      btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
      f.m_frictionIndex = frictionIndex;
      f.m_solverBodyIdA = idA;
      f.m_solverBodyIdB = idB;
      f.m_friction = cp.m_combinedFriction;
      f.m_originalContactPoint = 0;
      f.m_appliedImpulse = 0.f;
      f.m_appliedPushImpulse = 0.f;
      if (rb0) {
        f.m_contactNormal1 = normalAxis;
        const btVector3 ftorqueAxis1 = rel_pos1.cross(f.m_contactNormal1);
        f.m_relpos1CrossNormal = ftorqueAxis1;
        f.m_angularComponentA = rb0->getInvInertiaTensorWorld() * ftorqueAxis1 * rb0->getAngularFactor();
      } else {
        f.m_contactNormal1.setZero();
        f.m_relpos1CrossNormal.setZero();
        f.m_angularComponentA.setZero();
      }
      if (rb1) {
        f.m_contactNormal2 = -normalAxis;
        const btVector3 ftorqueAxis1 = rel_pos2.cross(f.m_contactNormal2);
        f.m_relpos2CrossNormal = ftorqueAxis1;
        f.m_angularComponentB = rb1->getInvInertiaTensorWorld() * ftorqueAxis1 * rb1->getAngularFactor();
      } else {
        f.m_contactNormal2.setZero();
        f.m_relpos2CrossNormal.setZero();
        f.m_angularComponentB.setZero();
      }
      {
        btVector3 vec;
        btScalar denom0 = 0.f;
        btScalar denom1 = 0.f;
        if (rb0) {
          vec = (f.m_angularComponentA).cross(rel_pos1);
          denom0 = rb0->getInvMass() + normalAxis.dot(vec);
        }
        if (rb1) {
          vec = (-f.m_angularComponentB).cross(rel_pos2);
          denom1 = rb1->getInvMass() + normalAxis.dot(vec);
        }
        f.m_jacDiagABInv = relaxation / (denom0 + denom1);
      }
      {
        const btScalar vel1Dotn =
            f.m_contactNormal1.dot(rb0 ? bodyA->m_linearVelocity + bodyA->m_externalForceImpulse : btVector3(0, 0, 0)) +
            f.m_relpos1CrossNormal.dot(rb0 ? bodyA->m_angularVelocity : btVector3(0, 0, 0));
        const btScalar vel2Dotn =
            f.m_contactNormal2.dot(rb1 ? bodyB->m_linearVelocity + bodyB->m_externalForceImpulse : btVector3(0, 0, 0)) +
            f.m_relpos2CrossNormal.dot(rb1 ? bodyB->m_angularVelocity : btVector3(0, 0, 0));
        const btScalar rv = vel1Dotn + vel2Dotn;
        const btScalar velocityError = btScalar(0.) - rv;
        const btScalar velocityImpulse = velocityError * f.m_jacDiagABInv;
        const btScalar penetrationImpulse = btScalar(0);
        f.m_rhs = penetrationImpulse + velocityImpulse;
        f.m_rhsPenetration = 0.f;
        f.m_cfm = btScalar(0.);
        f.m_lowerLimit = -f.m_friction;
        f.m_upperLimit = f.m_friction;
      }
      m_tmpSolverContactFrictionConstraintPool[c.m_frictionIndex].m_appliedImpulse = 0.f;
    }
  }

  static btVector3 BodyGyro(const btRigidBody& body, btScalar step) {
    auto* e = static_cast<PhysicsWorld::Entry*>(body.getUserPointer());
    if (!e) return body.computeGyroscopicImpulseImplicit_Body(step);
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3& inertia = body.getInvInertiaDiagLocal();
    const btVector3& angular = body.getAngularVelocity();
    if (e->gyroKnown && SameVector(e->gyroInertia, inertia) && SameVector(e->gyroAngular, angular) &&
        SameVector(e->gyroBasis[0], basis[0]) && SameVector(e->gyroBasis[1], basis[1]) &&
        SameVector(e->gyroBasis[2], basis[2]) && std::memcmp(&e->gyroStep, &step, sizeof step) == 0)
      return e->gyroImpulse;
    e->gyroImpulse = body.computeGyroscopicImpulseImplicit_Body(step);
    e->gyroInertia = inertia;
    e->gyroAngular = angular;
    for (int row = 0; row < 3; ++row) e->gyroBasis[row] = basis[row];
    e->gyroStep = step;
    e->gyroKnown = true;
    return e->gyroImpulse;
  }
};
}  // namespace

PhysicsWorld::PhysicsWorld() {
  ++EntriesRevision();
  btDefaultCollisionConstructionInfo info;
  info.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(StillPairAlgorithm));
  auto config = std::make_unique<StepConfiguration>(info);
  stillPairs_ = std::make_unique<StillPairAlgorithm::CreateFunc>(config->penetrationSolver());
  config_ = std::move(config);
  dispatcher_ = std::make_unique<StepDispatcher>(config_.get());
  // A box against a sphere or capsule, either way round: for contacts, and for the closest-point
  // tests of triggers and casts, where Bullet runs the same convex pair (a fresh one each time, so
  // nothing is replayed there).
  for (int round : {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE}) {
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, stillPairs_.get());
    dispatcher_->registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, stillPairs_.get());
    dispatcher_->registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, round, stillPairs_.get());
    dispatcher_->registerClosestPointsCreateFunc(round, BOX_SHAPE_PROXYTYPE, stillPairs_.get());
  }
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<StepSolver>();
  world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(Bt(Physics::gravity()));
}

PhysicsWorld::~PhysicsWorld() {
  ++EntriesRevision();
  for (auto& e : entries_) Unlink(*e);
  for (Rigidbody* b : bodies_) b->body_ = nullptr;
  entries_.clear();
  byCollider_.clear();
  world_.reset();
}

void PhysicsWorld::NoteMatrixChanged() { ++MatrixVersion(); }

void PhysicsWorld::SetGravity(const Vector3& g) { world_->setGravity(Bt(g)); }

void PhysicsWorld::AddCollider(Collider* c) {
  if (byCollider_.count(c)) return;
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->collider = c;
  e->transform = c->transform();
  e->transform->MarkCarriesCollider();
  e->ref = c;
  byCollider_[c] = e.get();
  entries_.push_back(std::move(e));
  ++EntriesRevision();
  structureDirty_ = true;
  ++bodyAnswers_;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto it = byCollider_.find(c);
  if (it == byCollider_.end()) return;
  const std::uint64_t id = it->second->id;
  Unlink(*it->second);
  byCollider_.erase(it);
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const std::unique_ptr<Entry>& e, std::uint64_t key) { return e->id < key; });
  entries_.erase(at);
  ++EntriesRevision();
  // A collider that goes away while touching raises no exit.
  std::erase_if(triggerPairs_, [id](const auto& p) { return p.first == id || p.second == id; });
  std::erase_if(collisionPairs_, [id](const auto& p) { return p.first == id || p.second == id; });
  structureDirty_ = true;
  ++bodyAnswers_;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
  structureDirty_ = true;
  ++bodyAnswers_;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  for (auto& e : entries_)
    if (e->body == b) {
      Unlink(*e);
      e->built = false;
    }
  b->body_ = nullptr;
  std::erase(bodies_, b);
  structureDirty_ = true;
  ++bodyAnswers_;
}

void PhysicsWorld::Unlink(Entry& e) {
  ++EntriesRevision();
  if (e.object && !e.trigger) NoteSeen(e.layer);
  if (e.object) {
    if (auto* rb = btRigidBody::upcast(e.object.get())) {
      world_->removeRigidBody(rb);
    } else {
      world_->removeCollisionObject(e.object.get());
    }
  }
  if (e.body && e.body->body_ == e.object.get()) {
    // Keep the motion for a body that is rebuilt (its shape changed).
    if (auto* rb = btRigidBody::upcast(e.object.get())) e.body->pendingVelocity_ = Gl(rb->getLinearVelocity());
    e.body->body_ = nullptr;
  }
  e.object.reset();
  e.shape.reset();
  e.body = nullptr;
  e.built = false;
  e.quietStructure = 0;
  // A shape built later may take the freed one's address.
  e.discShape = nullptr;
}

Rigidbody* PhysicsWorld::MainBodyFor(Collider* c) const {
  if (c->isTrigger) return nullptr;
  GameObject* go = c->gameObject();
  for (Rigidbody* b : bodies_) {
    if (b->gameObject() != go) continue;
    // The first enabled solid collider of the body's object is its shape.
    for (auto& comp : go->components()) {
      auto* other = dynamic_cast<Collider*>(comp.get());
      if (!other || other->isTrigger || !byCollider_.count(other)) continue;
      return other == c ? b : nullptr;
    }
  }
  return nullptr;
}

Rigidbody* PhysicsWorld::CachedMainBodyFor(Entry& e) {
  if (bodyAnswersStructure_ != World::structureVersion()) {
    ++bodyAnswers_;
    bodyAnswersStructure_ = World::structureVersion();
  }
  if (e.mainBodyAt != bodyAnswers_) {
    e.mainBody = MainBodyFor(e.collider);
    e.mainBodyAt = bodyAnswers_;
  }
  return e.mainBody;
}

void PhysicsWorld::Rebuild(Entry& e, Rigidbody* body) {
  Unlink(e);
  Collider* c = e.collider;
  e.desc = c->Describe();
  // A description that is not equal to itself (a NaN in it) never matches, so it is rebuilt at
  // every sync, as comparing afresh would.
  e.describedAt = e.desc == e.desc ? e.transform->version() : ~0ull;
  e.inputs = c->Inputs();
  e.scale = e.transform->lossyScale();
  e.trigger = c->isTrigger;
  e.layer = c->gameObject()->layer();
  e.matrix = MatrixVersion();
  e.shape = MakeShape(e.desc);
  const int group = static_cast<int>(LayerMask::Bit(e.layer));
  const int mask = static_cast<int>(Physics::CollisionMask(e.layer));
  if (body) {
    const bool kinematic = body->isKinematic;
    const float mass = kinematic ? 0.f : std::max(body->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) e.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
    info.m_friction = body->friction;
    auto rb = std::make_unique<btRigidBody>(info);
    if (kinematic) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setActivationState(DISABLE_DEACTIVATION);
    const auto k = body->constraints;
    rb->setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                  HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                  HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                   HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                   HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (!body->useGravity) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setUserPointer(&e);
    e.object = std::move(rb);
    e.body = body;
    PlaceFromTransform(e);
    auto* raw = btRigidBody::upcast(e.object.get());
    world_->addRigidBody(raw, group, mask);
    if (!body->useGravity) raw->setGravity(btVector3(0, 0, 0));
    if (!kinematic) raw->setLinearVelocity(Bt(body->pendingVelocity_));
    body->body_ = raw;
  } else {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    int flags = obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setUserPointer(&e);
    e.object = std::move(obj);
    PlaceFromTransform(e);
    world_->addCollisionObject(e.object.get(), group, mask);
  }
  e.built = true;
  ++EntriesRevision();
}

void PhysicsWorld::PlaceFromTransform(Entry& e) {
  Transform* t = e.transform;
  const Quaternion rot = t->rotation();
  const Vector3 pos = t->position() + rot * e.desc.offset;
  btTransform bt;
  bt.setOrigin(Bt(pos));
  bt.setRotation(Bt(rot));
  e.object->setWorldTransform(bt);
  if (auto* rb = btRigidBody::upcast(e.object.get())) {
    rb->setInterpolationWorldTransform(bt);
    rb->setCenterOfMassTransform(bt);
  }
  // Bullet's own placement of a new object gives it narrower bounds than its step would.
  e.boundsFresh = false;
  e.restageChecked = false;
  if (e.object->getBroadphaseHandle()) e.boundsFresh = static_cast<StepWorld*>(world_.get())->PlaceBounds(e.object.get());
  e.version = t->version();
  e.placedAt = static_cast<StepDispatcher*>(dispatcher_.get())->narrowPhase;
  e.pose = ++poses_;
  if (!e.trigger) NoteSeen(e.layer);
}

// Inlined into both loops of Sync: it runs for every collider at every step.
[[gnu::always_inline]] inline void PhysicsWorld::SyncEntry(Entry& e, std::uint64_t matrix) {
  Collider* c = e.collider;
  Rigidbody* body = CachedMainBodyFor(e);
  const std::uint64_t version = e.transform->version();
  const bool stale = !e.built || body != e.body || c->isTrigger != e.trigger || c->gameObject()->layer() != e.layer ||
                     e.matrix != matrix ||
                     (body && (body->isKinematic != (btRigidBody::upcast(e.object.get())->getInvMass() == 0))) ||
                     (!(version == e.describedAt && c->Inputs() == e.inputs) && !SameShape(e, version));
  if (stale) {
    Rebuild(e, body);
  } else if (version != e.version) {
    PlaceFromTransform(e);
  }
}

void PhysicsWorld::Sync(bool force) {
  const bool settled = !structureDirty_ && matrixSeen_ == MatrixVersion();
  if (!force && settled && Transform::colliderChangeCount() == lastChange_) return;
  if (!force && settled) {
    // A query between steps brings the colliders that moved up to date; the plain fields of the
    // others (size, centre, layer, trigger flag) are seen at the next step, as for colliders that
    // did not move when nothing at all moved.
    const std::uint64_t matrix = MatrixVersion();
    for (auto& entry : entries_) {
      Entry& e = *entry;
      if (e.ref && e.built && e.transform->version() != e.version) SyncEntry(e, matrix);
    }
    lastChange_ = Transform::colliderChangeCount();
    return;
  }
  // Trigger flags are plain fields: a flag that moved since the last sync can change which
  // collider is a body's shape.
  for (auto& e : entries_)
    if (e->ref && e->collider->isTrigger != e->trigger) {
      ++bodyAnswers_;
      break;
    }
  const std::uint64_t matrix = MatrixVersion();
  for (auto& entry : entries_) {
    Entry& e = *entry;
    if (e.ref) SyncEntry(e, matrix);
  }
  structureDirty_ = false;
  matrixSeen_ = MatrixVersion();
  lastChange_ = Transform::colliderChangeCount();
}

// The description depends only on the collider's inputs and its transform's scale, and the scale
// only moves with the transform's version: while both are as they were when the description last
// matched, it still does.
bool PhysicsWorld::SameShape(Entry& e, std::uint64_t version) {
  const ShapeInputs inputs = e.collider->Inputs();
  if (version == e.describedAt && inputs == e.inputs) return true;
  // Moved but with the same inputs and scale, bit for bit: describing it again would give what it
  // gave then. (A description with a NaN in it, describedAt ~0, is described again every time.)
  const Vector3 scale = e.transform->lossyScale();
  if (e.describedAt != ~0ull && inputs == e.inputs && std::memcmp(&scale, &e.scale, sizeof scale) == 0) {
    e.describedAt = version;
    return true;
  }
  if (e.collider->Describe() != e.desc) return false;
  e.describedAt = version;
  e.inputs = inputs;
  e.scale = scale;
  return true;
}

// Only the Bullet step and the write-back ran since the full sync at the step's start: no shape,
// body, layer or trigger flag can have changed, only transforms (children of moved bodies among
// them), so the placements are all that needs bringing up to date.
void PhysicsWorld::PlaceMoved() {
  if (Transform::colliderChangeCount() != lastChange_) {
    for (auto& e : entries_)
      if (e->ref && e->built && e->transform->version() != e->version) PlaceFromTransform(*e);
  }
  matrixSeen_ = MatrixVersion();
  lastChange_ = Transform::colliderChangeCount();
}

void PhysicsWorld::FixedStep() {
  Sync(true);
  const float dt = Time::fixedDeltaTime();
  for (auto& e : entries_) {
    Rigidbody* b = e->body;
    if (!b || !b->body_) continue;
    btRigidBody* rb = b->body_;
    if (b->pendingMove_) {
      Transform* t = e->transform;
      t->set_position(*b->pendingMove_);
      b->pendingMove_.reset();
      PlaceFromTransform(*e);
    }
    if (b->pendingForce_ != Vector3(0) && !b->isKinematic) {
      rb->applyCentralForce(Bt(b->pendingForce_));
      b->pendingForce_ = Vector3(0);
    }
  }
  // Bodies without a shape still take their pending moves.
  for (Rigidbody* b : bodies_)
    if (!b->body_ && b->pendingMove_) {
      b->transform()->set_position(*b->pendingMove_);
      b->pendingMove_.reset();
    }
  world_->stepSimulation(dt, 0, dt);
  ++static_cast<StepDispatcher*>(dispatcher_.get())->narrowPhase;
  WriteBack();
  PlaceMoved();
  DispatchCollisions();
  DispatchTriggers();
}

void PhysicsWorld::WriteBack() {
  for (auto& e : entries_) {
    Rigidbody* b = e->body;
    if (!b || !b->body_ || b->isKinematic) continue;
    const btTransform& bt = b->body_->getWorldTransform();
    const Quaternion rot = Gl(bt.getRotation());
    Transform* t = e->transform;
    t->SetPositionAndRotation(Gl(bt.getOrigin()) - rot * e->desc.offset, rot);
    e->version = t->version();
    // The step moved it (a body's shape is solid).
    NoteSeen(e->layer);
  }
}

std::uint64_t PhysicsWorld::StampOf(std::uint32_t mask) const {
  std::uint64_t stamp = 0;
  for (std::uint32_t m = mask; m != 0; m &= m - 1)
    stamp = std::max(stamp, seen_[static_cast<size_t>(std::countr_zero(m))]);
  return stamp;
}


namespace {
btScalar MotionDisc(PhysicsWorld::Entry& e) {
  const btCollisionShape* shape = e.object->getCollisionShape();
  if (e.discShape != shape) {
    e.disc = shape->getAngularMotionDisc();
    e.discShape = shape;
  }
  return e.disc;
}

// A cast's sphere of the given radius: its angular motion disc, remembered for the last radius
// asked (the ball's casts all have one).
btScalar SphereDisc(const btSphereShape& sphere, float radius) {
  thread_local float lastRadius = 0;
  thread_local btScalar lastDisc = 0;
  thread_local bool known = false;
  if (!known || std::memcmp(&radius, &lastRadius, sizeof radius) != 0) {
    lastDisc = sphere.getAngularMotionDisc();
    lastRadius = radius;
    known = true;
  }
  return lastDisc;
}

// The contact breaking threshold of a shape with the given disc, as a new manifold of Bullet's
// dispatcher works it out (getContactBreakingThreshold).
btScalar BreakingThreshold(btScalar disc) { return disc * gContactBreakingThreshold; }

// What a contact test of Bullet's world (closest-point pass, no distance threshold) reports
// through its callback for the objects a and b: whether it reports a point, and the point's
// depth. The test builds the pair's closest-point algorithm with a manifold of its own, runs it
// once and takes both down again, leaving nothing behind; for two spheres and for a box against a
// sphere or capsule its answer is worked out here with the algorithm's own steps. breakA and
// breakB are the shapes' contact breaking thresholds. False when the test itself must be run.
bool QuickPairTest(const btCollisionDispatcher& dispatcher, const btCollisionObject& a, const btCollisionObject& b,
                   btScalar breakA, btScalar breakB, bool& found, btScalar& depth) {
  const btCollisionShape* shapeA = a.getCollisionShape();
  const btCollisionShape* shapeB = b.getCollisionShape();
  const int typeA = shapeA->getShapeType(), typeB = shapeB->getShapeType();
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) {
    const btVector3 diff = a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin();
    const btScalar len = diff.length();
    const btScalar radiusA = static_cast<const btSphereShape*>(shapeA)->getRadius();
    const btScalar radiusB = static_cast<const btSphereShape*>(shapeB)->getRadius();
    found = !(len > (radiusA + radiusB + btScalar(0)));
    if (found) depth = len - (radiusA + radiusB);
    return true;
  }
  const auto round = [](int type) { return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE; };
  if (!((typeA == BOX_SHAPE_PROXYTYPE && round(typeB)) || (round(typeA) && typeB == BOX_SHAPE_PROXYTYPE))) return false;
  const auto* convexA = static_cast<const btConvexShape*>(shapeA);
  const auto* convexB = static_cast<const btConvexShape*>(shapeB);
  const btScalar breaking = (dispatcher.getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
                                ? btMin(breakA, breakB)
                                : gContactBreakingThreshold;
  btGjkPairDetector::ClosestPointInput input;
  input.m_maximumDistanceSquared = convexA->getMargin() + convexB->getMargin() + breaking + btScalar(0);
  input.m_maximumDistanceSquared *= input.m_maximumDistanceSquared;
  input.m_transformA = a.getWorldTransform();
  input.m_transformB = b.getWorldTransform();
  struct Report final : btDiscreteCollisionDetectorInterface::Result {
    bool found = false;
    btScalar depth = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar d) override {
      found = true;
      depth = d;
    }
  } report;
  if (!detail::SearchBoxAndRound(convexA, convexB, input, report)) return false;
  found = report.found;
  depth = report.depth;
  return true;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;
PairKey Key(std::uint64_t a, std::uint64_t b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

// The colliders a trigger touches this step.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  GameObject* selfObject = nullptr;
  std::uint32_t mask = 0;
  std::vector<PhysicsWorld::Entry*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override;
};
}  // namespace

bool OverlapCollector::needsCollision(btBroadphaseProxy* proxy) const {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (obj == self) return false;
  auto* e = static_cast<PhysicsWorld::Entry*>(obj->getUserPointer());
  if (!e || !e->ref) return false;
  if (selfObject && e->collider->gameObject() == selfObject) return false;
  return (LayerMask::Bit(e->layer) & mask) != 0;
}

btScalar OverlapCollector::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                           const btCollisionObjectWrapper* b, int, int) {
  if (cp.getDistance() > kTouchTolerance) return 0;
  const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
  auto* e = static_cast<PhysicsWorld::Entry*>(other->getUserPointer());
  if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
  return 0;
}

namespace {
// The live collider of an entry id: the entries are kept in id order.
template <class Entries>
Collider* ColliderById(const Entries& entries, std::uint64_t id) {
  const auto at = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const auto& e, std::uint64_t key) { return e->id < key; });
  return at != entries.end() && (*at)->id == id ? (*at)->collider : nullptr;
}

// Sorts a short list by key, keeping equal keys in their order (what a stable sort gives),
// without the scratch buffer a stable sort allocates.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i) {
    T item = std::move(v[i]);
    size_t j = i;
    for (; j > 0 && less(item, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
    v[j] = std::move(item);
  }
}
}  // namespace

namespace {
// A collider a trigger may touch: its Bullet object, its broadphase volume and its layer bit.
struct TriggerCandidate {
  btCollisionObject* object;
  btDbvtProxy* proxy;
  std::uint32_t layerBit;
};

// This step's candidates in entry order, and where each layer's are among them: a trigger sees
// few of the world's layers, so it visits only the candidates on its mask, still in entry order.
class TriggerCandidates {
 public:
  void Clear() {
    all_.clear();
    for (int layer = 0; layer < 32; ++layer)
      if (present_ & (1u << layer)) byLayer_[static_cast<size_t>(layer)].clear();
    present_ = 0;
  }
  void Add(const TriggerCandidate& c) {
    if (c.layerBit == 0) return;  // on no layer a mask can name
    const int layer = std::countr_zero(c.layerBit);
    byLayer_[static_cast<size_t>(layer)].push_back(static_cast<std::uint32_t>(all_.size()));
    present_ |= c.layerBit;
    all_.push_back(c);
  }
  template <class F>
  void ForEachOnMask(std::uint32_t mask, F f) {
    const std::uint32_t layers = mask & present_;
    if (layers == 0) return;
    if ((layers & (layers - 1)) == 0) {
      for (std::uint32_t i : byLayer_[static_cast<size_t>(std::countr_zero(layers))]) f(all_[i]);
      return;
    }
    merged_.clear();
    for (int layer = 0; layer < 32; ++layer)
      if (layers & (1u << layer)) {
        const auto& on = byLayer_[static_cast<size_t>(layer)];
        merged_.insert(merged_.end(), on.begin(), on.end());
      }
    std::sort(merged_.begin(), merged_.end());
    for (std::uint32_t i : merged_) f(all_[i]);
  }

 private:
  std::vector<TriggerCandidate> all_;
  std::array<std::vector<std::uint32_t>, 32> byLayer_;
  std::vector<std::uint32_t> merged_;
  std::uint32_t present_ = 0;
};

// What a contact test of the trigger would report, without walking Bullet's bounding volume
// trees: the world holds few colliders, so checking each one's broadphase volume against the
// trigger's bounds finds the same candidates for less. The narrow phase is Bullet's own; its
// answer for two colliders without a body depends only on their shapes and placements, and a
// test leaves nothing behind in the world, so while neither was placed again last step's answer
// is taken instead of testing again (zones lying still on the court are most of the tests).
void TriggerOverlaps(TriggerCandidates& candidates, btCollisionWorld& world, const btCollisionDispatcher& dispatcher,
                     PhysicsWorld::Entry& trigger, OverlapCollector& cb) {
  btCollisionObject* self = trigger.object.get();
  if (trigger.boundsPose != trigger.pose) {
    btVector3 lo, hi;
    self->getCollisionShape()->getAabb(self->getWorldTransform(), lo, hi);
    trigger.triggerBounds = btDbvtVolume::FromMM(lo, hi);
    trigger.boundsPose = trigger.pose;
  }
  const btDbvtVolume& bounds = trigger.triggerBounds;
  // This step's tests, gathered apart while the last step's are read, in storage kept between calls.
  thread_local std::vector<TriggerTest> tests;
  tests.clear();
  candidates.ForEachOnMask(cb.mask, [&](const TriggerCandidate& other) {
    if (other.object == self || !Intersect(other.proxy->leaf->volume, bounds) || !cb.needsCollision(other.proxy))
      return;
    auto* e = static_cast<PhysicsWorld::Entry*>(other.object->getUserPointer());
    const bool still = !trigger.body && !e->body;
    if (still) {
      const auto last = std::find_if(trigger.triggerTests.begin(), trigger.triggerTests.end(), [&](const TriggerTest& t) {
        return t.other == e->id && t.otherPose == e->pose && t.selfPose == trigger.pose;
      });
      if (last != trigger.triggerTests.end()) {
        if (last->touching && std::find(cb.found.begin(), cb.found.end(), e) == cb.found.end()) cb.found.push_back(e);
        tests.push_back(*last);
        return;
      }
    }
    const size_t before = cb.found.size();
    bool found = false;
    btScalar depth = 0;
    if (QuickPairTest(dispatcher, *self, *other.object, BreakingThreshold(MotionDisc(trigger)),
                      BreakingThreshold(MotionDisc(*e)), found, depth)) {
      if (found && !(depth > kTouchTolerance) && std::find(cb.found.begin(), cb.found.end(), e) == cb.found.end())
        cb.found.push_back(e);
    } else {
      world.contactPairTest(self, other.object, cb);
    }
    if (still) tests.push_back({e->id, e->pose, trigger.pose, cb.found.size() > before});
  });
  trigger.triggerTests.assign(tests.begin(), tests.end());
}
}  // namespace

void PhysicsWorld::DispatchTriggers() {
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  // A pair touching now and its two colliders; when two triggers touch, the later test names them.
  struct Touch {
    PairKey key;
    Collider* a;
    Collider* b;
  };
  // The candidates change only when an entry comes, goes or is rebuilt. One whose collider is gone
  // stays among them: the overlap test's filter turns it away, as it did when it was left out.
  // The triggers, in entry order, with the layers each sees, change with the entries too and with
  // the layer matrix.
  struct Trigger {
    Entry* entry;
    std::uint32_t mask;
  };
  thread_local TriggerCandidates candidates;
  thread_local std::vector<Trigger> triggers;
  thread_local const PhysicsWorld* candidatesOf = nullptr;
  thread_local std::uint64_t candidatesAt = ~0ull;
  thread_local std::uint64_t triggersMatrix = ~0ull;
  const bool entriesMoved = candidatesOf != this || candidatesAt != EntriesRevision();
  if (entriesMoved) {
    candidates.Clear();
    for (auto& e : entries_) {
      btCollisionObject* object = e->object.get();
      auto* proxy = object ? static_cast<btDbvtProxy*>(object->getBroadphaseHandle()) : nullptr;
      if (proxy && proxy->leaf) candidates.Add({object, proxy, LayerMask::Bit(e->layer)});
    }
    candidatesOf = this;
    candidatesAt = EntriesRevision();
  }
  if (entriesMoved || triggersMatrix != MatrixVersion()) {
    triggers.clear();
    for (auto& e : entries_)
      if (e->trigger && e->object) triggers.push_back({e.get(), Physics::CollisionMask(e->layer)});
    triggersMatrix = MatrixVersion();
  }
  // One trigger notice to deliver to both sides.
  struct Notice {
    Ref<Collider> a, b;
    int kind;  // 0 enter, 1 stay, 2 exit
  };
  // Lists kept from step to step; taken while in use, so a step run from inside a notice would
  // make its own.
  thread_local std::vector<Touch> spareTouches;
  thread_local std::vector<Notice> spareNotices;
  std::vector<Touch> touches = std::move(spareTouches);
  touches.clear();
  OverlapCollector cb;
  for (const Trigger& trigger : triggers) {
    Entry* e = trigger.entry;
    if (!e->ref) continue;
    Collider* c = e->collider;
    cb.self = e->object.get();
    cb.selfObject = c->gameObject();
    cb.mask = trigger.mask;
    cb.found.clear();
    TriggerOverlaps(candidates, *world_, *dispatcher_, *e, cb);
    for (Entry* other : cb.found) touches.push_back({Key(e->id, other->id), c, other->collider});
  }
  InsertionSort(touches, [](const Touch& x, const Touch& y) { return x.key < y.key; });
  // Pairs now, sorted, each with the colliders of its last test (in place: the last of each run).
  size_t kept = 0;
  for (size_t i = 0; i < touches.size(); ++i)
    if (i + 1 == touches.size() || touches[i + 1].key != touches[i].key) touches[kept++] = touches[i];
  touches.resize(kept);
  const std::vector<Touch>& now = touches;
  auto touchingNow = [&now](const PairKey& k) {
    return std::binary_search(now.begin(), now.end(), Touch{k, nullptr, nullptr},
                              [](const Touch& x, const Touch& y) { return x.key < y.key; });
  };
  auto touchedBefore = [this](const PairKey& k) { return std::binary_search(triggerPairs_.begin(), triggerPairs_.end(), k); };
  std::vector<Notice> notices = std::move(spareNotices);
  notices.clear();
  for (const auto& t : now) notices.push_back({t.a, t.b, touchedBefore(t.key) ? 1 : 0});
  for (auto& k : triggerPairs_) {
    if (touchingNow(k)) continue;
    Collider* a = ColliderById(entries_, k.first);
    Collider* b = a ? ColliderById(entries_, k.second) : nullptr;
    if (a && b) notices.push_back({a, b, 2});
  }
  triggerPairs_.clear();
  for (const auto& t : now) triggerPairs_.push_back(t.key);
  spareTouches = std::move(touches);
  for (auto& n : notices) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? n.a.get() : n.b.get();
      Collider* other = side == 0 ? n.b.get() : n.a.get();
      if (!self || !other || !byCollider_.count(self) || !byCollider_.count(other)) break;
      DeliverTo(self, [&](ContactHandler* h) {
        if (n.kind == 0) h->OnTriggerEnter(other);
        else if (n.kind == 1) h->OnTriggerStay(other);
        else h->OnTriggerExit(other);
      });
    }
  }
  notices.clear();
  spareNotices = std::move(notices);
}

void PhysicsWorld::DispatchCollisions() {
  // Most steps' contacts (the players on the court) reach no listener. When no collider of a pair
  // touching now, nor of a pair that touched at the last step, is heard, nothing is told (so
  // nothing can change while telling) and only the pairs touching now are kept, as below.
  {
    thread_local std::vector<PairKey> touching;
    touching.clear();
    bool heard = false;
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count && !heard; ++i) {
      btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
      auto* ea = static_cast<Entry*>(m->getBody0()->getUserPointer());
      auto* eb = static_cast<Entry*>(m->getBody1()->getUserPointer());
      if (!ea || !eb || ea->trigger || eb->trigger || !ea->ref || !eb->ref) continue;
      bool touches = false;
      for (int p = 0; p < m->getNumContacts() && !touches; ++p) touches = !(m->getContactPoint(p).getDistance() > kTouchTolerance);
      if (!touches) continue;
      heard = Heard(ea->collider) || Heard(eb->collider);
      touching.push_back(Key(ea->id, eb->id));
    }
    if (!heard) {
      InsertionSort(touching, [](const PairKey& x, const PairKey& y) { return x < y; });
      touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
      for (const PairKey& k : collisionPairs_) {
        if (std::binary_search(touching.begin(), touching.end(), k)) continue;
        Collider* a = ColliderById(entries_, k.first);
        Collider* b = a ? ColliderById(entries_, k.second) : nullptr;
        if (a && b && (Heard(a) || Heard(b))) {
          heard = true;
          break;
        }
      }
    }
    if (!heard) {
      collisionPairs_.swap(touching);
      return;
    }
  }
  // One collision notice to deliver to both sides; its points are in the step's shared list.
  struct Notice {
    PairKey key;
    Ref<Collider> a, b;
    int kind = 0;  // 0 enter, 1 stay, 2 exit
    size_t first = 0, count = 0;  // its contact points, normals from b to a
    Vector3 relative{0};
  };
  // Lists kept from step to step, taken while in use as in DispatchTriggers.
  thread_local std::vector<ContactPoint> sparePoints;
  thread_local std::vector<Notice> spareNotices;
  thread_local std::vector<PairKey> sparePairs;
  std::vector<ContactPoint> points = std::move(sparePoints);
  points.clear();
  std::vector<Notice> notices = std::move(spareNotices);
  notices.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    auto* ea = static_cast<Entry*>(m->getBody0()->getUserPointer());
    auto* eb = static_cast<Entry*>(m->getBody1()->getUserPointer());
    if (!ea || !eb || ea->trigger || eb->trigger || !ea->ref || !eb->ref) continue;
    const size_t first = points.size();
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouchTolerance) continue;
      ContactPoint cp;
      cp.point = Gl(pt.getPositionWorldOnB());
      cp.normal = Gl(pt.m_normalWorldOnB);
      cp.separation = pt.getDistance();
      points.push_back(cp);
    }
    if (points.size() == first) continue;
    Notice n;
    n.key = Key(ea->id, eb->id);
    n.first = first;
    n.count = points.size() - first;
    auto va = ea->body ? ea->body->velocity() : Vector3(0);
    auto vb = eb->body ? eb->body->velocity() : Vector3(0);
    n.relative = va - vb;
    n.a = ea->collider;
    n.b = eb->collider;
    notices.push_back(std::move(n));
  }
  // In pair order, a pair met twice told once, with its last manifold.
  InsertionSort(notices, [](const Notice& x, const Notice& y) { return x.key < y.key; });
  size_t kept = 0;
  for (size_t i = 0; i < notices.size(); ++i)
    if (i + 1 == notices.size() || notices[i + 1].key != notices[i].key) {
      if (kept != i) notices[kept] = std::move(notices[i]);
      ++kept;
    }
  notices.resize(kept);
  std::vector<PairKey> now = std::move(sparePairs);
  now.clear();
  for (auto& n : notices) {
    n.kind = std::binary_search(collisionPairs_.begin(), collisionPairs_.end(), n.key) ? 1 : 0;
    now.push_back(n.key);
  }
  for (auto& k : collisionPairs_) {
    if (std::binary_search(now.begin(), now.end(), k)) continue;
    Collider* a = ColliderById(entries_, k.first);
    Collider* b = a ? ColliderById(entries_, k.second) : nullptr;
    if (!a || !b) continue;
    Notice n;
    n.key = k;
    n.a = a;
    n.b = b;
    n.kind = 2;
    notices.push_back(std::move(n));
  }
  std::swap(collisionPairs_, now);
  sparePairs = std::move(now);
  for (auto& n : notices) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? n.a.get() : n.b.get();
      Collider* other = side == 0 ? n.b.get() : n.a.get();
      if (!self || !other || !byCollider_.count(self) || !byCollider_.count(other)) break;
      if (!Heard(self)) continue;
      Collision col;
      col.collider = other;
      col.gameObject = other->gameObject();
      col.rigidbody = other->attachedRigidbody();
      col.relativeVelocity = side == 0 ? n.relative : -n.relative;
      col.contacts.reserve(n.count);
      for (size_t i = 0; i < n.count; ++i) {
        ContactPoint cp = points[n.first + i];
        if (side == 1) cp.normal = -cp.normal;
        col.contacts.push_back(cp);
      }
      DeliverTo(self, [&](ContactHandler* h) {
        if (n.kind == 0) h->OnCollisionEnter(col);
        else if (n.kind == 1) h->OnCollisionStay(col);
        else h->OnCollisionExit(col);
      });
    }
  }
  notices.clear();
  spareNotices = std::move(notices);
  sparePoints = std::move(points);
}

namespace {
// Which colliders a cast or ray may hit: solid, on the mask, not left out.
struct QueryFilter {
  std::uint32_t mask = 0;
  const std::vector<const btCollisionObject*>* excluded = nullptr;
  bool Accept(const btCollisionObject* obj) const {
    auto* e = static_cast<const PhysicsWorld::Entry*>(obj->getUserPointer());
    if (!e || e->trigger || !e->ref) return false;
    if ((LayerMask::Bit(e->layer) & mask) == 0) return false;
    if (excluded && std::find(excluded->begin(), excluded->end(), obj) != excluded->end()) return false;
    return true;
  }
};

// The closest ray hit that passes the filter.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& a, const btVector3& b, QueryFilter f) : ClosestRayResultCallback(a, b), filter(f) {}
  QueryFilter filter;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

// The closest sphere-sweep hit that passes the filter.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& a, const btVector3& b, QueryFilter f) : ClosestConvexResultCallback(a, b), filter(f) {}
  QueryFilter filter;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

// The colliders a query on a mask may hit, in entry order: those with a Bullet object that are
// solid and on the mask. They change only when an entry comes, goes or is rebuilt (which moves the
// entries' revision); the lists of the last few masks asked are kept.
class QueryCandidates {
 public:
  template <class Entries>
  const std::vector<PhysicsWorld::Entry*>& On(const void* world, std::uint32_t mask, const Entries& entries) {
    const std::uint64_t revision = EntriesRevision();
    for (Slot& slot : slots_)
      if (slot.used && slot.world == world && slot.revision == revision && slot.mask == mask) return slot.list;
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % slots_.size();
    slot.used = true;
    slot.world = world;
    slot.revision = revision;
    slot.mask = mask;
    slot.list.clear();
    for (auto& e : entries)
      if (e->object && !e->trigger && (LayerMask::Bit(e->layer) & mask) != 0) slot.list.push_back(e.get());
    return slot.list;
  }

 private:
  struct Slot {
    bool used = false;
    const void* world = nullptr;
    std::uint64_t revision = 0;
    std::uint32_t mask = 0;
    std::vector<PhysicsWorld::Entry*> list;
  };
  std::array<Slot, 4> slots_;
  size_t next_ = 0;
};

// A sphere sweep as Bullet's world sweep makes it, with the colliders it may hit visited in entry
// order instead of walking the broadphase trees. The world sweep tests each broadphase leaf's
// volume, grown by the cast's bounds, against the ray (a leaf that passes has every ancestor pass,
// as each node's volume holds its children's), and for each that passes and that the filter
// accepts runs Bullet's single-object cast, which works out the collider's own nearest fraction
// without reading the best one so far; the callback keeps a hit only when nearer than the best.
// So the answer is the collider with the nearest fraction, whatever the order, unless two share
// it: then the first in the tree's order wins, and false is returned so that the world sweep runs.
// The nearest hit of a cast along rayDir (lambdaMax long) over the colliders it may reach, taken in
// entry order: each broadphase leaf's volume, grown by the cast's own bounds, is tested against
// the ray, and `cast` runs Bullet's single-object cast for each that passes and that the filter
// accepts. False when two colliders share the nearest fraction.
template <class Entries, class Callback, class Cast>
bool NearestInEntryOrder(const Entries& entries, const btVector3& origin, const btVector3& rayDir, btScalar lambdaMax,
                         const btVector3& castMin, const btVector3& castMax, Callback& cb, Callback& best, bool& found,
                         Cast cast) {
  btVector3 inverse;
  for (int i = 0; i < 3; ++i)
    inverse[i] = rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
  unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
  // The box of the segment the slab test below measures against (from origin along rayDir up to
  // lambdaMax), grown on every side by tol. Bounds lying past it on some axis fail the slab test:
  // on that axis the segment reaches them only beyond lambdaMax or before its start, by a margin of
  // tol against the test's rounding (each of its slab ends is one subtraction and one product off
  // the exact one by a few float units of the coordinates, the move and the length, and tol is far
  // above that), and the test keeps the latest entry and the earliest exit over the axes; with no
  // move along the axis its huge inverse puts the slab far beyond lambdaMax. So those candidates are
  // turned away before the test, with the same answer.
  const btVector3 end = origin + rayDir * lambdaMax;
  const btScalar reach = btMax(btFabs(origin.x()), btMax(btFabs(origin.y()), btFabs(origin.z()))) +
                         btMax(btFabs(rayDir.x()), btMax(btFabs(rayDir.y()), btFabs(rayDir.z()))) * btFabs(lambdaMax);
  const btScalar tol = btScalar(1e-5) * (btScalar(1) + reach);
  btVector3 segmentLo = origin, segmentHi = origin;
  segmentLo.setMin(end);
  segmentHi.setMax(end);
  segmentLo -= btVector3(tol, tol, tol);
  segmentHi += btVector3(tol, tol, tol);
  const bool cull = std::isfinite(end.x() + end.y() + end.z() + tol + lambdaMax);
  bool shared = false;
  // The candidates are solid and on the mask: triggers and other layers would be turned away by
  // the filter below anyway.
  for (PhysicsWorld::Entry* e : entries) {
    btCollisionObject* object = e->object.get();
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) continue;
    btVector3 bounds[2];
    bounds[0] = proxy->leaf->volume.Mins() - castMax;
    bounds[1] = proxy->leaf->volume.Maxs() - castMin;
    if (cull && (bounds[0].x() > segmentHi.x() || bounds[0].y() > segmentHi.y() || bounds[0].z() > segmentHi.z() ||
                 bounds[1].x() < segmentLo.x() || bounds[1].y() < segmentLo.y() || bounds[1].z() < segmentLo.z()))
      continue;
    btScalar tmin = 1.f;
    if (!btRayAabb2(origin, inverse, signs, bounds, tmin, btScalar(0.f), lambdaMax)) continue;
    if (!cb.needsCollision(proxy)) continue;
    Callback one = cast(*e);
    if (!one.hasHit()) continue;
    if (!found || one.m_closestHitFraction < best.m_closestHitFraction) {
      best = one;
      found = true;
      shared = false;
    } else if (one.m_closestHitFraction == best.m_closestHitFraction) {
      shared = true;
    }
  }
  return !shared;
}

// btCollisionShape::calculateTemporalAabb's steps, with the shape's angular motion disc given.
void TemporalAabb(const btCollisionShape& shape, const btTransform& at, const btVector3& linvel, const btVector3& angvel,
                  btScalar timeStep, btScalar disc, btVector3& lo, btVector3& hi) {
  shape.getAabb(at, lo, hi);
  btScalar hix = hi.getX(), hiy = hi.getY(), hiz = hi.getZ();
  btScalar lox = lo.getX(), loy = lo.getY(), loz = lo.getZ();
  const btVector3 linMotion = linvel * timeStep;
  if (linMotion.x() > btScalar(0.)) hix += linMotion.x();
  else lox += linMotion.x();
  if (linMotion.y() > btScalar(0.)) hiy += linMotion.y();
  else loy += linMotion.y();
  if (linMotion.z() > btScalar(0.)) hiz += linMotion.z();
  else loz += linMotion.z();
  const btScalar angularMotion = angvel.length() * disc * timeStep;
  const btVector3 angularMotion3d(angularMotion, angularMotion, angularMotion);
  lo = btVector3(lox, loy, loz);
  hi = btVector3(hix, hiy, hiz);
  lo -= angularMotion3d;
  hi += angularMotion3d;
}

// Bullet's single-object sweep (with no allowed sinking in), its convex-against-convex cast run
// by our own copy of its steps so that their closest-point searches can be done in place.
void SweepOne(const btConvexShape* shape, btScalar disc, const btTransform& from, const btTransform& to,
              PhysicsWorld::Entry& entry, SweepCallback& one) {
  btCollisionObject* object = entry.object.get();
  const btCollisionShape* target = object->getCollisionShape();
  if (!target->isConvex()) {
    btCollisionWorld::objectQuerySingle(shape, from, to, object, target, object->getWorldTransform(), one, btScalar(0.f));
    return;
  }
  btConvexCast::CastResult cast;
  cast.m_allowedPenetration = btScalar(0.f);
  cast.m_fraction = one.m_closestHitFraction;
  // A cast often starts where the last one did (the ball's step, then its shown position, from the
  // same spot): the first search at a collider without a body, which only a placement moves (and
  // a new shape comes with one), is kept while the cast's shape, its start and that placement stay.
  PhysicsWorld::Entry::KeptCastStart& kept = entry.castStart;
  // (A sphere is all its radius, scaling and margin.)
  const bool still = !entry.body && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  if (still) {
    const auto* sphere = static_cast<const btSphereShape*>(shape);
    const btVector3 dims = sphere->getImplicitShapeDimensions();
    const btVector3 scaling = sphere->getLocalScaling();
    const btScalar margin = sphere->getMargin();
    if (!(kept.start.known && kept.shape == shape && kept.target == target && kept.pose == entry.pose &&
          std::memcmp(&kept.dims, &dims, sizeof dims) == 0 && std::memcmp(&kept.scaling, &scaling, sizeof scaling) == 0 &&
          std::memcmp(&kept.margin, &margin, sizeof margin) == 0 && std::memcmp(&kept.from, &from, sizeof from) == 0)) {
      kept.start.known = false;
      kept.shape = shape;
      kept.target = target;
      kept.pose = entry.pose;
      kept.dims = dims;
      kept.scaling = scaling;
      kept.margin = margin;
      kept.from = from;
    }
  } else {
    kept.start.known = false;
  }
  if (!detail::CastConvexAtConvex(shape, from, to, static_cast<const btConvexShape*>(target), object->getWorldTransform(),
                                  disc, MotionDisc(entry), kept.start, cast))
    return;
  if (cast.m_normal.length2() > btScalar(0.0001) && cast.m_fraction < one.m_closestHitFraction) {
    cast.m_normal.normalize();
    btCollisionWorld::LocalConvexResult hit(object, nullptr, cast.m_normal, cast.m_hitPoint, cast.m_fraction);
    one.addSingleResult(hit, true);
  }
}

template <class Entries>
bool SweepInEntryOrder(const Entries& entries, const btConvexShape* shape, btScalar disc, const btTransform& fromWorld,
                       const btTransform& toWorld, bool unturned, SweepCallback& cb) {
  btTransform from = fromWorld, to = toWorld;
  btVector3 castMin, castMax;
  const btScalar margin = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? shape->getMargin() : btScalar(0);
  if (unturned && margin > btScalar(0) && std::isfinite(disc)) {
    // Between two unturned placements the cast does not turn, so the sphere's bounds about the
    // origin grow by no motion: the steps of the general way below, on zeros, which leave the
    // margin either way.
    const btScalar lo = ((btScalar(0) - margin) + btScalar(0)) - btScalar(0);
    const btScalar hi = (btScalar(0) + margin) + btScalar(0);
    castMin.setValue(lo, lo, lo);
    castMax.setValue(hi, hi, hi);
  } else {
    btVector3 linear, angular;
    detail::VelocityOverOne(from, to, linear, angular);
    btVector3 still;
    still.setValue(0, 0, 0);
    btTransform turn;
    turn.setIdentity();
    // A sphere's bounds read only the placement's origin.
    if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) turn.setRotation(from.getRotation());
    TemporalAabb(*shape, turn, still, angular, 1.0f, disc, castMin, castMax);
  }
  const btVector3 unnormalized = to.getOrigin() - from.getOrigin();
  const btVector3 rayDir = unnormalized.fuzzyZero() ? btVector3(btScalar(0.0), btScalar(0.0), btScalar(0.0))
                                                    : unnormalized.normalized();
  const btScalar lambdaMax = rayDir.dot(unnormalized);
  bool found = false;
  SweepCallback best(cb.m_convexFromWorld, cb.m_convexToWorld, cb.filter);
  const bool single = NearestInEntryOrder(entries, from.getOrigin(), rayDir, lambdaMax, castMin, castMax, cb, best, found,
                                          [&](PhysicsWorld::Entry& entry) {
                                            SweepCallback one(cb.m_convexFromWorld, cb.m_convexToWorld, cb.filter);
                                            SweepOne(shape, disc, fromWorld, toWorld, entry, one);
                                            return one;
                                          });
  if (!single) return false;
  if (found) {
    cb.m_closestHitFraction = best.m_closestHitFraction;
    cb.m_hitCollisionObject = best.m_hitCollisionObject;
    cb.m_hitNormalWorld = best.m_hitNormalWorld;
    cb.m_hitPointWorld = best.m_hitPointWorld;
  }
  return true;
}

// A ray as Bullet's world ray test casts it, with the colliders visited in entry order instead of
// walking the broadphase trees; exact for the same reasons as the sweep above (Bullet's
// single-object ray cast does not read the best fraction so far either).
// Bullet's single-object ray test, its cast at a convex shape run by our own copy of its steps.
void RayOne(const btTransform& from, const btTransform& to, btCollisionObject* object, RayCallback& one) {
  const btCollisionShape* shape = object->getCollisionShape();
  if (!shape->isConvex() || (one.m_flags & btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest)) {
    btCollisionWorld::rayTestSingle(from, to, object, shape, object->getWorldTransform(), one);
    return;
  }
  btConvexCast::CastResult cast;
  cast.m_fraction = one.m_closestHitFraction;
  if (!detail::RayAtConvex(from, to, static_cast<const btConvexShape*>(shape), object->getWorldTransform(), cast)) return;
  if (cast.m_normal.length2() > btScalar(0.0001) && cast.m_fraction < one.m_closestHitFraction) {
    cast.m_normal.normalize();
    btCollisionWorld::LocalRayResult hit(object, nullptr, cast.m_normal, cast.m_fraction);
    one.addSingleResult(hit, true);
  }
}

template <class Entries>
bool RayInEntryOrder(const Entries& entries, const btVector3& fromWorld, const btVector3& toWorld, RayCallback& cb) {
  btTransform from, to;
  from.setIdentity();
  from.setOrigin(fromWorld);
  to.setIdentity();
  to.setOrigin(toWorld);
  btVector3 rayDir = toWorld - fromWorld;
  rayDir.normalize();
  const btScalar lambdaMax = rayDir.dot(toWorld - fromWorld);
  const btVector3 none(0, 0, 0);
  bool found = false;
  RayCallback best(cb.m_rayFromWorld, cb.m_rayToWorld, cb.filter);
  const bool single = NearestInEntryOrder(entries, fromWorld, rayDir, lambdaMax, none, none, cb, best, found,
                                          [&](PhysicsWorld::Entry& entry) {
                                            btCollisionObject* object = entry.object.get();
                                            RayCallback one(cb.m_rayFromWorld, cb.m_rayToWorld, cb.filter);
                                            RayOne(from, to, object, one);
                                            return one;
                                          });
  if (!single) return false;
  if (found) {
    cb.m_closestHitFraction = best.m_closestHitFraction;
    cb.m_collisionObject = best.m_collisionObject;
    cb.m_hitNormalWorld = best.m_hitNormalWorld;
    cb.m_hitPointWorld = best.m_hitPointWorld;
  }
  return true;
}

// The colliders a cast's start sphere is already sunk into.
struct StartOverlap : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  std::vector<const btCollisionObject*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > -kStartOverlapDepth) return 0;
    const btCollisionObject* other = a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    return 0;
  }
};

// The start overlap as Bullet's world contact test finds it, with the colliders visited in entry
// order: it gathers a set, so the order does not matter. The world test visits the broadphase
// leaves whose volume meets the probe's bounds (a meeting leaf has every ancestor meet) and runs
// the closest-point pass on those the filter accepts, which is what a pair test does.
template <class Entries>
void StartOverlapInEntryOrder(const Entries& entries, btCollisionWorld& world, const btCollisionDispatcher& dispatcher,
                              btCollisionObject& probe, btScalar probeDisc, StartOverlap& overlap) {
  const btScalar probeBreaking = BreakingThreshold(probeDisc);
  btVector3 lo, hi;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
  for (PhysicsWorld::Entry* e : entries) {
    btCollisionObject* object = e->object.get();
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) continue;
    if (!Intersect(proxy->leaf->volume, bounds) || !overlap.needsCollision(proxy)) continue;
    bool found = false;
    btScalar depth = 0;
    if (QuickPairTest(dispatcher, probe, *object, probeBreaking, BreakingThreshold(MotionDisc(*e)), found, depth)) {
      if (found && !(depth > -kStartOverlapDepth) &&
          std::find(overlap.found.begin(), overlap.found.end(), object) == overlap.found.end())
        overlap.found.push_back(object);
    } else {
      world.contactPairTest(&probe, object, overlap);
    }
  }
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool ValidQuery(const Vector3& origin, const Vector3& dir, float maxDistance) {
  const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                      std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z);
  return finite && !(maxDistance <= 0.f) && !std::isnan(maxDistance) && math::Magnitude(dir) > 1e-8f;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, std::uint32_t mask,
                           RaycastHit& hit) {
  if (!ValidQuery(origin, dir, maxDistance)) return false;
  Sync();
  // A ray asked again, bit for bit, while nothing it could see changed meets what it met then.
  const std::uint64_t stamp = StampOf(mask);
  for (const KeptRay& k : keptRays_)
    if (k.used && k.stamp == stamp && k.mask == mask && SameBits(k.origin, origin) && SameBits(k.dir, dir) &&
        SameBits(k.maxDistance, maxDistance)) {
      if (k.met) hit = k.hit;
      return k.met;
    }
  const float length = std::min(maxDistance, kLongestQuery);
  const Vector3 d = glm::normalize(dir);
  const btVector3 from = Bt(origin), to = Bt(origin + d * length);
  RayCallback cb(from, to, QueryFilter{mask, nullptr});
  thread_local QueryCandidates candidates;
  // Bullet's own ray test settles a tie by the order of its trees, which moves at every step: only
  // an answer found in entry order is kept.
  const bool inEntryOrder = RayInEntryOrder(candidates.On(this, mask, entries_), from, to, cb);
  if (!inEntryOrder) world_->rayTest(from, to, cb);
  RaycastHit found;
  if (cb.hasHit()) {
    auto* e = static_cast<const Entry*>(cb.m_collisionObject->getUserPointer());
    found.point = Gl(cb.m_hitPointWorld);
    found.normal = glm::normalize(Gl(cb.m_hitNormalWorld));
    found.distance = cb.m_closestHitFraction * length;
    found.collider = e->collider;
  }
  if (inEntryOrder) {
    KeptRay& k = keptRays_[nextKeptRay_];
    nextKeptRay_ = (nextKeptRay_ + 1) % keptRays_.size();
    k = KeptRay{true, stamp, mask, origin, dir, maxDistance, cb.hasHit(), found};
  }
  if (!cb.hasHit()) return false;
  hit = found;
  return true;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                              std::uint32_t mask, RaycastHit& hit) {
  if (!ValidQuery(origin, dir, maxDistance) || !(radius > 0.f) || !std::isfinite(radius)) return false;
  Sync();
  const float length = std::min(maxDistance, kLongestQuery);
  const Vector3 d = glm::normalize(dir);
  // The cast's sphere and its start probe, kept between casts: the sphere given the radius is what
  // a new sphere of that radius is, and the probe is only read by the tests below.
  struct Probe {
    btSphereShape sphere{1.f};
    btCollisionObject object;
    Probe() { object.setCollisionShape(&sphere); }
  };
  thread_local Probe kept;
  btSphereShape& sphere = kept.sphere;
  sphere.setUnscaledRadius(radius);
  // What the sphere already touches where it starts is left out, so a ball resting on a wall can
  // leave it.
  btCollisionObject& probe = kept.object;
  btTransform start;
  start.setIdentity();
  start.setOrigin(Bt(origin));
  probe.setWorldTransform(start);
  const btScalar disc = SphereDisc(sphere, radius);
  thread_local QueryCandidates candidates;
  const auto& reachable = candidates.On(this, mask, entries_);
  // A cast often starts where the last one started (the ball's step, then its shown position,
  // from the same spot): while nothing on the mask changed, the start sphere is sunk into what it
  // was sunk into then.
  const std::uint64_t stamp = StampOf(mask);
  KeptStart& last = keptStart_;
  if (!(last.used && last.stamp == stamp && last.mask == mask && SameBits(last.origin, origin) &&
        SameBits(last.radius, radius))) {
    StartOverlap overlap;
    overlap.filter = QueryFilter{mask, nullptr};
    overlap.probe = &probe;
    StartOverlapInEntryOrder(reachable, *world_, *dispatcher_, probe, disc, overlap);
    last.used = true;
    last.stamp = stamp;
    last.mask = mask;
    last.origin = origin;
    last.radius = radius;
    last.sunkInto.swap(overlap.found);
  }

  btTransform end = start;
  end.setOrigin(Bt(origin + d * length));
  SweepCallback cb(start.getOrigin(), end.getOrigin(), QueryFilter{mask, &last.sunkInto});
  // Both placements are unturned (set to the identity above).
  if (!SweepInEntryOrder(reachable, &sphere, disc, start, end, true, cb)) {
    world_->convexSweepTest(&sphere, start, end, cb);
  }
  if (!cb.hasHit()) return false;
  auto* e = static_cast<const Entry*>(cb.m_hitCollisionObject->getUserPointer());
  hit.point = Gl(cb.m_hitPointWorld);
  hit.normal = math::Normalized(Gl(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = e->collider;
  return true;
}

}  // namespace engine
