#pragma once
#include <string>

// One message the result popup can show under its headline.
struct TextMessages {
  std::string description_1;
};
