#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// The marker of where the computer opponent aims: the hitter moves it to each shot's target and
// shows it for a while. Around itself it keeps a ring of points with one selected target point.
class AiAim : public engine::Behaviour {
 public:
  AiAim() = default;

  float radius = 2.f;
  int numberOfPoints = 5;
  // Angle of point 0, degrees.
  float startAngle = 0.f;
  bool clockwise = true;
  engine::Vector4 gizmoColor{1, 0, 0, 1};
  float pointSize = 0.2f;
  bool showCircle = true;
  bool showLines = true;
  bool showIndices = true;
  // Lay the ring in the plane given by planeNormal instead of the local x-y plane.
  bool use3D = false;
  engine::Vector3 planeNormal{0, 0, 1};
  // Requested target point; wraps around the ring, negative indices count from the end.
  int targetIndex = 7;
  bool showTargetHighlight = true;
  engine::Vector4 targetColor{0, 1, 0, 1};

  // The ring's local and world points; none before the first ring was built.
  const std::optional<std::vector<engine::Vector3>>& Points() const { return points_; }
  const std::optional<std::vector<engine::Vector3>>& WorldPoints() const { return worldPoints_; }
  engine::Vector3 TargetPoint() const { return targetPoint_; }
  int CurrentTargetIndex() const { return currentTargetIndex_; }

  // World point i, or zero when there is no such point.
  engine::Vector3 GetPoint(int i) const;
  // The world point nearest p (the first of equal ones), or zero without a ring.
  engine::Vector3 GetClosestPoint(const engine::Vector3& p) const;
  // Its index, or -1 without a ring.
  int GetClosestPointIndex(const engine::Vector3& p) const;
  void SetTargetIndex(int i);
  engine::Vector3 GetTargetPoint() const { return targetPoint_; }
  // The world point at the wrapped index; zero with a logged error without points.
  engine::Vector3 GetTargetByIndex(int i) const;
  // GetTargetByIndex at ground height.
  engine::Vector3 GetPlayerTargetPosition(int i) const;

  // Rebuilds the ring around the marker's current pose.
  void BuildRing();

  void Start() override;
  // Only while shown: a hidden marker rebuilds nothing.
  void Update() override;
  // The editor's rules, applied to whatever values the scene or data gave.
  void OnValidate() override;

  static constexpr int kMinPoints = 3;
  // A ring of more points than this is no finer to play against, only larger.
  static constexpr int kMaxPoints = 360;
  static constexpr float kMinRadius = 0.1f;
  static constexpr float kMaxRadius = 20.f;
  static constexpr float kMinPointSize = 0.01f;

 private:
  // (L + (i rem L)) rem L, so that negative indices count from the end.
  static int Wrap(int i, int count);
  void UpdateTargetPoint();
  std::optional<std::vector<engine::Vector3>> points_;
  std::optional<std::vector<engine::Vector3>> worldPoints_;
  // What the ring was last built from: the same values bit for bit build the same ring, and a
  // marker at rest rebuilds every frame.
  struct RingInputs {
    int count = -1;
    bool use3D = false, clockwise = false;
    engine::Vector3 planeNormal{0}, origin{0};
    float radius = 0.f, startAngle = 0.f;
    engine::Quaternion turn{1, 0, 0, 0};
    bool operator==(const RingInputs& o) const;
  };
  RingInputs built_;
  engine::Vector3 targetPoint_{0};
  int currentTargetIndex_ = 0;
};
