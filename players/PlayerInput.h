#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// The only reader of the human player's controls: the two movement axes become the movement
// vector the player's states read, and the five action buttons become the hub's button events.
class PlayerInput : public engine::Behaviour {
 public:
  PlayerInput() = default;

  // The movement axes are read only while this is set; the buttons are read always.
  bool isInputEnabled = false;
  // x from "Move Horizontal", y from "Move Vertical", each -1..1 as the input layer gives them
  // (not clamped here). The states read it directly.
  engine::Vector2 m_Movement{0.f};
  // The input layer's player whose map is read, taken from playerId at the first frame.
  std::optional<int> player;
  int playerId = 0;

  // The first live instance; a later one does not replace it while it lives.
  static PlayerInput* Instance();

  engine::Vector2 MoveInput() const { return m_Movement; }
  void set_MoveInput(const engine::Vector2& v) { m_Movement = v; }

  // Raises the hub event of an action name ("Slice", "Service", "Lob", "TopSpin", "Dink",
  // compared exactly); any other name raises nothing.
  void InvokeGameAction(const std::string& actionType);
  void EnableInput();
  // Stops reading the axes and zeroes the movement vector at once.
  void DisableInput();
  // Sets the movement vector directly: an entry point for control bindings.
  virtual void SetRawInput(const engine::Vector2& input);

  void Awake() override;
  void Start() override;
  void Update() override;

  static constexpr const char* kHorizontalAxis = "Move Horizontal";
  static constexpr const char* kVerticalAxis = "Move Vertical";
};
