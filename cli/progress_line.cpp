// SPDX-License-Identifier: Apache-2.0
#include "cli/progress_line.h"

#include <unistd.h>

#include <iostream>

#include "core/number_text.h"

namespace varo::cli {

ProgressLine::ProgressLine() : enabled_(isatty(STDERR_FILENO) == 1) {}

void ProgressLine::Begin(std::string_view what) {
  start_ = std::chrono::steady_clock::now();
  if (!enabled_) return;
  std::cerr << "varo-cli: " << what << "…" << std::flush;
  open_ = true;
}

// A line that a message has broken is not resumed: the message said it all.
void ProgressLine::End() {
  if (!open_) return;
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start_;
  std::cerr << " " << FormatFixed(seconds.count(), 2) << " s\n";
  open_ = false;
}

void ProgressLine::BreakLine() {
  if (!open_) return;
  std::cerr << '\n';
  open_ = false;
}

}  // namespace varo::cli
