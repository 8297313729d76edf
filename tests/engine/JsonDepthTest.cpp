#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonDepth.h"

namespace {

TEST(JsonDepth, CountsOnlyTheBracketsOutsideStrings) {
  struct Case {
    std::string text;
    int limit;
    bool deeper;
  };
  const Case cases[] = {
      {R"({"a":[1,{"b":2}]})", 3, false},
      {R"({"a":[1,{"b":2}]})", 2, true},
      {R"(["[[[[", "{{{{"])", 1, false},          // brackets in strings
      {R"(["\"[[[", "x\\", [[1]]])", 3, false},  // escaped quotes and backslashes
      {R"(["\"[[[", "x\\", [[1]]])", 2, true},
      {"[[[]]][[[]]][[[]]]", 3, false},             // depth goes back down
      {"]]]][[", 2, false},                         // stray closers count for nothing
      {std::string(100000, '['), engine::kMaxJsonDepth, true},
      {"", 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::JsonNestedDeeperThan(c.text, c.limit), c.deeper) << c.text.substr(0, 40);
}

}  // namespace
