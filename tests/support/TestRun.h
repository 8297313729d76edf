#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace testing_support {

// Records every log line of the run.
class LogCapture {
 public:
  struct Line {
    std::string text;
    engine::LogType type;
  };
  LogCapture();
  ~LogCapture();
  int Count(const std::string& text) const;
  int Count(engine::LogType type) const;
  bool Has(engine::LogType type, const std::string& text) const;
  const std::vector<Line>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

// A fresh run for every test: no object, listener or static survives from the test before.
// Frames are stepped headless at 1/64 s, so waits end on exact frames.
class RunTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 64.0;
  void SetUp() override;
  void TearDown() override;
  void Step(int frames = 1, double dt = kDt);
  void RunSeconds(double seconds, double dt = kDt);
  // A private temporary folder, removed after the test.
  const std::filesystem::path& TempDir();

  LogCapture* log = nullptr;

 public:
  // What every run registers before its test: the game's scenes, templates and project settings
  // in the game's tests (tests/support/GameTestRun.cpp sets it); nothing in the engine's own.
  static void (*registerProject)();

 private:
  std::filesystem::path temp_;
};

}  // namespace testing_support
