#pragma once
// On a terminal, each workflow step says what it does and how long it took,
// so that a large network never looks hung. Redirected output stays clean.
#include <chrono>

namespace varo::cli {

class ProgressLine {
 public:
  ProgressLine();
  void Begin(const char* what);
  void End();
  // Ends an open progress line, so that a message starts on a line of its own.
  void BreakLine();

 private:
  bool enabled_;
  bool open_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace varo::cli
