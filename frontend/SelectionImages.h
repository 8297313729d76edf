#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// The two pictures of one quality button: its face and its caption or icon.
struct SelectionImages {
  engine::Ref<engine::Image> BGImage;
  engine::Ref<engine::Image> FGImage;
};
