#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// Asks for the player's display name. Every edit renames the profile at once (in memory);
// Save keeps the name in the save record, shows it in the top bar, writes the file and opens
// the main menu. What is typed is cleaned by the name rules first.
class NameChangerPanel : public engine::Behaviour {
 public:
  NameChangerPanel() = default;

  engine::Ref<engine::InputField> playerName;
  engine::Ref<engine::Button> saveBtn;

  // Renames the current profile: "Player" for a blank text, else the cleaned text as typed.
  void OnPlayerNameChanged(const std::string& newName);
  void SaveBtnReference();

  void Start() override;
  // The field takes the keyboard at once, so the player can simply type.
  void OnEnable() override;
};
