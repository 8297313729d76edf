#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// What one spectator's animator is told: the trigger "Reaction" and the float "typeReaction".
struct SpectatorAnimator {
  float typeReaction = 100;
  int reactionTriggers = 0;
  // Game time of the last trigger: the drawing plays the reaction from there.
  float triggeredAt = 0;
};

// One spectator's reaction: every few seconds a random reaction (100 to 105) that its animator
// blends towards, while its seat pose stays pinned.
struct AudienceReaction {
  float lerpSpeed = 2;
  float currentReactionValue = 100;
  float targetReactionValue = 100;
  engine::Vector3 fixedPosition{0};
  engine::Quaternion fixedRotation{1, 0, 0, 0};
  // Drawn once at the first frame, uniformly from 2 to 5 s; each spectator has its own.
  float interval = 0;
  float nextReactionAt = 0;
  bool started = false;
  // Blend routines still running (a new reaction starts one without stopping the others).
  int blends = 0;
  bool hasAnimator = true;
  SpectatorAnimator animator;

  // A new random reaction: the trigger, then a blend routine whose first step runs at once.
  void SortingMethod(float dt, float now);
  // One step of each running blend routine.
  void StepBlends(float dt);
  // StepBlends for each step length in turn, stopping once no routine runs; the index of the
  // first step not taken comes back.
  std::size_t StepBlendsThrough(const float* steps, std::size_t from, std::size_t end);
  // Whether the one running blend surely ends within the steps from..end, given for each frame
  // f of the record the product of the most each step before f leaves of a gap.
  bool BlendEndsWithin(const double* shrink, std::size_t from, std::size_t end) const;

 private:
  // One step of one routine; false once it ended. Defined (and only used) in CrowdReactions.cpp.
  inline bool LerpReactionValue(float dt);
};

// The whole crowd of one stand section in one component, so hundreds of spectators cost one
// call a frame, not one each. How they look is for the drawing side (CrowdFigures) to decide
// from each spectator's animator values.
//
// Only a few spectators react in a given frame, and a blend between reactions is seen only by
// whoever reads the values (the drawing, when drawn). So a frame visits just the spectators
// whose reaction is due, and the others' blend steps wait, with each frame's step length, until
// the spectators are read, the spectator reacts again or the record grows long: the waiting
// steps are then taken one by one as the frames would have taken them, to the same values.
class CrowdReactions : public engine::Behaviour {
 public:
  CrowdReactions() = default;

  // Seats a spectator (world pose); it starts reacting at the next frame.
  void AddSpectator(const engine::Vector3& position, const engine::Quaternion& rotation);
  // Every spectator in seat order, brought up to the last frame.
  std::vector<AudienceReaction>& spectators();
  std::size_t spectatorCount() const { return seats_.size(); }
  void Update() override;

 private:
  // Every spectator in seat order, as when they first start.
  void StepAll(float dt, float now);
  // Takes the seat's waiting blend steps up to (not including) frame `end` of the record.
  void CatchUp(std::size_t seat, std::size_t end);
  void CatchUpAll();

  std::vector<AudienceReaction> seats_;
  // The step length of each frame since the record began, and per seat the first frame whose
  // blend step it has not taken yet.
  std::vector<float> steps_;
  // Per frame of the record (and one past the last), how much of a gap the blend steps before
  // it leave at most; a blend proved over by the end need not be stepped.
  std::vector<double> shrink_{1.0};
  std::vector<std::uint32_t> synced_;
  // Next reaction times by slot of 1/64 s of game time, in a ring of slots (each slot a list
  // through the seats): a frame looks only at the seats of the slots it has reached. The due ones
  // react in seat order, since each reaction draws from the shared random source in the order a
  // walk over every seat would.
  static constexpr std::size_t kSlots = 512;
  static constexpr std::uint32_t kNoSeat = ~0u;
  void Schedule(std::uint32_t seat, float at);
  void TakeDue(float now);
  std::vector<float> dueAt_;
  std::vector<std::uint32_t> nextInSlot_;
  std::vector<std::uint32_t> slotHead_ = std::vector<std::uint32_t>(kSlots, kNoSeat);
  // Seats whose time lies outside the ring's window (none in a match), looked at every frame.
  std::vector<std::uint32_t> far_;
  // Every slot before this one is empty.
  std::int64_t swept_ = 0;
  // The earliest time of any seat scheduled: a frame before it has nothing due.
  float earliest_ = 0;
  void FindEarliest();
  std::vector<std::uint32_t> dueNow_;
  // How many seats the heap holds; a seat added since sends the next frame through StepAll.
  std::size_t scheduled_ = 0;
};
