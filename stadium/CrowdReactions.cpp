#include "stadium/CrowdReactions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

// Always inlined: it is the body of the loops that take a crowd's thousands of blend steps a frame.
[[gnu::always_inline]] inline bool AudienceReaction::LerpReactionValue(float dt) {
  if (std::fabs(currentReactionValue - targetReactionValue) > 0.1f) {
    currentReactionValue += (targetReactionValue - currentReactionValue) * std::clamp(lerpSpeed * dt, 0.f, 1.f);
    animator.typeReaction = currentReactionValue;
    return true;
  }
  currentReactionValue = targetReactionValue;
  animator.typeReaction = currentReactionValue;
  return false;
}

void AudienceReaction::SortingMethod(float dt, float now) {
  if (!hasAnimator) return;
  targetReactionValue = static_cast<float>(engine::Random::Range(100, 106));
  ++animator.reactionTriggers;
  animator.triggeredAt = now;
  ++blends;
  if (!LerpReactionValue(dt)) --blends;
}

void AudienceReaction::StepBlends(float dt) {
  // Every running routine takes its step, in turn; once one snaps to the target, the others see
  // no gap left and end too.
  const int running = blends;
  for (int i = 0; i < running; ++i)
    if (!LerpReactionValue(dt)) --blends;
}

namespace {
// The slot of a time: 64 t is exact for a float, so a time in a slot before now's is surely
// due and one in a slot after it surely not; only now's own slot needs each time compared.
std::int64_t SlotOf(float t) { return static_cast<std::int64_t>(std::floor(static_cast<double>(t) * 64.0)); }
// Times this far out are kept off the ring (the slot number would not fit).
constexpr float kFarTime = 1e12f;
// Frames of waiting blend steps before every seat catches up anyway.
constexpr std::size_t kLongestRecord = 4096;

// The record's blend speed: a spectator blending at another speed takes its steps one by one.
constexpr float kRecordSpeed = 2;

// How much of a gap one blend step at most leaves, for a step whose blend factor is k. A value
// and its target both in [64, 120] differ exactly (their float difference is exact), the product
// with k is off by at most one part in 2^24 and the sum by half a unit in the last place, 2^-18:
// so one step leaves at most gap * (1 - k * (1 - 2^-24)) + 2^-18 of a gap. The factor and the
// added part below are rounded outwards.
double GapShrink(float k) { return 1.0 - static_cast<double>(k) * (1.0 - 1e-7); }
constexpr double kStepSlack = 4e-6;
}  // namespace

bool AudienceReaction::BlendEndsWithin(const double* shrink, std::size_t from, std::size_t end) const {
  // The step at frame end - 1 is the last one taken: if the gap it sees is surely no wider
  // than the 0.1 at which a blend snaps, the blend has ended by then, wherever exactly.
  if (blends != 1 || lerpSpeed != kRecordSpeed || end <= from) return false;
  const float c = currentReactionValue, t = targetReactionValue;
  if (!(c >= 64.f && c <= 120.f && t >= 64.f && t <= 120.f)) return false;
  if (!(shrink[from] > 0.0)) return false;
  const double shrunk = shrink[end - 1] / shrink[from];
  const double widest = std::fabs(static_cast<double>(t) - static_cast<double>(c)) * shrunk +
                        static_cast<double>(end - 1 - from) * kStepSlack;
  return widest <= 0.099;
}

std::size_t AudienceReaction::StepBlendsThrough(const float* steps, std::size_t from, std::size_t end) {
  std::size_t f = from;
  // With one routine (nearly always) a step is one blend step, until the gap closes.
  while (blends == 1 && f < end)
    if (!LerpReactionValue(steps[f++])) blends = 0;
  for (; f < end && blends > 0; ++f) StepBlends(steps[f]);
  return f;
}

void CrowdReactions::AddSpectator(const engine::Vector3& position, const engine::Quaternion& rotation) {
  AudienceReaction r;
  r.fixedPosition = position;
  r.fixedRotation = rotation;
  seats_.push_back(r);
}

std::vector<AudienceReaction>& CrowdReactions::spectators() {
  CatchUpAll();
  return seats_;
}

void CrowdReactions::CatchUp(std::size_t seat, std::size_t end) {
  AudienceReaction& s = seats_[seat];
  // Without a new reaction a finished blend stays finished, so the rest of the record is idle.
  // A blend surely over by the end of the record ends as every blend does: on its target.
  if (s.BlendEndsWithin(shrink_.data(), synced_[seat], end)) {
    s.currentReactionValue = s.targetReactionValue;
    s.animator.typeReaction = s.currentReactionValue;
    s.blends = 0;
  } else if (s.blends > 0) {
    s.StepBlendsThrough(steps_.data(), synced_[seat], end);
  }
  synced_[seat] = static_cast<std::uint32_t>(end);
}

void CrowdReactions::CatchUpAll() {
  // Seats added since the record began have nothing waiting.
  for (std::size_t i = 0; i < synced_.size() && i < seats_.size(); ++i) CatchUp(i, steps_.size());
  steps_.clear();
  shrink_.assign(1, 1.0);
  synced_.assign(seats_.size(), 0);
}

void CrowdReactions::StepAll(float dt, float now) {
  CatchUpAll();
  for (AudienceReaction& s : seats_) {
    // Routines started in earlier frames take this frame's step first.
    if (s.blends > 0) s.StepBlends(dt);
    if (!s.started) {
      s.started = true;
      s.interval = engine::Random::Range(2.f, 5.f);
      s.nextReactionAt = now;  // the first reaction at once
    }
    // A repeating call on game time: none while paused, and no burst of catching up.
    if (now >= s.nextReactionAt) {
      s.SortingMethod(dt, now);
      s.nextReactionAt += s.interval;
      if (s.nextReactionAt <= now) s.nextReactionAt = now + s.interval;
    }
  }
  std::fill(slotHead_.begin(), slotHead_.end(), kNoSeat);
  far_.clear();
  dueAt_.assign(seats_.size(), 0.f);
  nextInSlot_.assign(seats_.size(), kNoSeat);
  swept_ = std::fabs(now) < kFarTime ? SlotOf(now) : 0;
  earliest_ = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < seats_.size(); ++i) Schedule(static_cast<std::uint32_t>(i), seats_[i].nextReactionAt);
  scheduled_ = seats_.size();
}

void CrowdReactions::Schedule(std::uint32_t seat, float at) {
  dueAt_[seat] = at;
  if (at < earliest_) earliest_ = at;
  const std::int64_t slot = std::fabs(at) < kFarTime ? SlotOf(at) : swept_ - 1;
  if (slot < swept_ || slot - swept_ >= static_cast<std::int64_t>(kSlots)) {
    far_.push_back(seat);
    return;
  }
  std::uint32_t& head = slotHead_[static_cast<std::size_t>(slot) & (kSlots - 1)];
  nextInSlot_[seat] = head;
  head = seat;
}

// Gathers in dueNow_ every seat whose time has come (now >= its time), as a walk over all of
// them would find.
void CrowdReactions::TakeDue(float now) {
  if (!far_.empty())
    std::erase_if(far_, [&](std::uint32_t seat) {
      if (!(now >= dueAt_[seat])) return false;
      dueNow_.push_back(seat);
      return true;
    });
  if (!(std::fabs(now) < kFarTime)) return;
  const std::int64_t current = SlotOf(now);
  if (current < swept_) return;
  const std::int64_t last = std::min(current, swept_ + static_cast<std::int64_t>(kSlots) - 1);
  for (std::int64_t slot = swept_; slot <= last; ++slot) {
    std::uint32_t& head = slotHead_[static_cast<std::size_t>(slot) & (kSlots - 1)];
    std::uint32_t seat = head;
    head = kNoSeat;
    while (seat != kNoSeat) {
      const std::uint32_t next = nextInSlot_[seat];
      if (now >= dueAt_[seat]) {
        dueNow_.push_back(seat);
      } else if (slot == current) {
        nextInSlot_[seat] = head;
        head = seat;
      } else {
        far_.push_back(seat);
      }
      seat = next;
    }
  }
  swept_ = current;
}

// A slot's times all come before the next slot's, so the earliest time left is in the first
// slot that holds a seat (or among the far seats).
void CrowdReactions::FindEarliest() {
  earliest_ = std::numeric_limits<float>::infinity();
  for (const std::uint32_t seat : far_) earliest_ = std::min(earliest_, dueAt_[seat]);
  for (std::size_t k = 0; k < kSlots; ++k) {
    std::uint32_t seat = slotHead_[static_cast<std::size_t>(swept_ + static_cast<std::int64_t>(k)) & (kSlots - 1)];
    if (seat == kNoSeat) continue;
    for (; seat != kNoSeat; seat = nextInSlot_[seat]) earliest_ = std::min(earliest_, dueAt_[seat]);
    return;
  }
}

void CrowdReactions::Update() {
  const float dt = engine::Time::deltaTime();
  const float now = engine::Time::time();
  if (scheduled_ != seats_.size()) {
    StepAll(dt, now);
    return;
  }
  // The steps of StepAll, regrouped: every seat's blend steps and reactions keep their order,
  // and nothing but the reactions' draws is shared between seats.
  steps_.push_back(dt);
  shrink_.push_back(shrink_.back() * GapShrink(std::clamp(kRecordSpeed * dt, 0.f, 1.f)));
  dueNow_.clear();
  if (now >= earliest_) {
    TakeDue(now);
    FindEarliest();
  }
  if (dueNow_.size() > 1) std::sort(dueNow_.begin(), dueNow_.end());
  for (const std::uint32_t i : dueNow_) {
    CatchUp(i, steps_.size());  // this frame's blend step comes before the new reaction
    AudienceReaction& s = seats_[i];
    s.SortingMethod(dt, now);
    s.nextReactionAt += s.interval;
    if (s.nextReactionAt <= now) s.nextReactionAt = now + s.interval;
    Schedule(i, s.nextReactionAt);
  }
  if (steps_.size() >= kLongestRecord) CatchUpAll();
}
