#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The game's plain table row: a background, a serial number, a heading and a value.
class ProfileRow : public engine::Behaviour {
 public:
  ProfileRow() = default;

  engine::Ref<engine::Image> bgImg;
  engine::Ref<engine::Text> serialNumber;
  engine::Ref<engine::Text> headingTxt;
  engine::Ref<engine::Text> valueTxt;

  // Sets the serial, the heading and the value, in that order (each only where its text exists).
  void AssignText(const std::string& serial, const std::string& heading, const std::string& value);
};
