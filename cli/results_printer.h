// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <ostream>

#include "cli/headless_window.h"

namespace varo::cli {

// The rough results table, tab-separated, name first; given values carry a
// trailing "*" (red in the window). Then one line per adjusted track.
void PrintResults(std::ostream& out, const HeadlessWindow& window);

}  // namespace varo::cli
