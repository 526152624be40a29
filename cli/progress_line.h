// SPDX-License-Identifier: Apache-2.0
#pragma once
// On a terminal, each workflow step says what it does and how long it took,
// so that a large network never looks hung. Redirected output stays clean.
#include <chrono>
#include <string_view>

namespace varo::cli {

class ProgressLine {
 public:
  ProgressLine();
  void Begin(std::string_view what);
  void End();
  // Ends an open progress line, so that a message starts on a line of its own.
  void BreakLine();

 private:
  bool enabled_;
  bool open_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace varo::cli
