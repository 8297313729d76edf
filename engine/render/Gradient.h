#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// Colours along 0..1, blended linearly between keys. Before the first key and after the last
// the end colours hold; without keys it is white.
class Gradient {
 public:
  struct Key {
    Color color;
    float time;
  };
  Gradient() = default;
  explicit Gradient(std::vector<Key> keys) { SetKeys(std::move(keys)); }

  void SetKeys(std::vector<Key> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  }
  const std::vector<Key>& keys() const { return keys_; }

  Color Evaluate(float t) const {
    if (keys_.empty()) return colors::White;
    if (!(t > keys_.front().time)) return keys_.front().color;  // also NaN
    if (t >= keys_.back().time) return keys_.back().color;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
      const Key& b = keys_[i];
      if (t > b.time) continue;
      const Key& a = keys_[i - 1];
      const float span = b.time - a.time;
      return span > 0.f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
    return keys_.back().color;
  }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
