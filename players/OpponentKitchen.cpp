/*
 * Adapts the match's referee to the questions the opponent's movement asks. Each call checks the
 * reference again and passes the question on; with no referee the answer is no, and there are no
 * corners.
 */
#include "players/OpponentKitchen.h"

#include "engine/core/Transform.h"
#include "rally/DinkingManager.h"

namespace {
// The referee's own answers.
class RefereeKitchen final : public OpponentKitchen {
 public:
  explicit RefereeKitchen(DinkingManager* referee) : referee_(referee) {}
  bool HasBallBouncedInKitchen() const override { return referee_ && referee_->HasBallBouncedInKitchen(); }
  bool IsPointInKitchenBoundary(const engine::Vector3& p) const override {
    return referee_ && referee_->IsPointInKitchenBoundary(p);
  }
  bool IsBallInKitchenBoundary() const override { return referee_ && referee_->IsBallInKitchenBoundary(); }
  std::function<bool(const engine::Vector3&)> PointTest() const override {
    if (DinkingManager* referee = referee_.get()) return referee->KitchenPointTest();
    // An empty std::function would throw when called, so callers get a test that rejects each
    // point instead.
    return [](const engine::Vector3&) { return false; };
  }
  bool Corner(int index, engine::Vector3& out) const override {
    DinkingManager* referee = referee_.get();
    // The negative check comes before the cast, which would turn -1 into a huge index. The output
    // is written only on success.
    if (!referee || index < 0 || static_cast<size_t>(index) >= referee->kitchenBoundary.size()) return false;
    engine::Transform* point = referee->kitchenBoundary[static_cast<size_t>(index)].get();
    if (!point) return false;
    out = point->position();
    return true;
  }

 private:
  engine::Ref<DinkingManager> referee_;
};
}  // namespace

std::shared_ptr<OpponentKitchen> OpponentKitchen::OfReferee(DinkingManager* referee) {
  if (!referee) return nullptr;
  return std::make_shared<RefereeKitchen>(referee);
}
