// SPDX-License-Identifier: Apache-2.0
#pragma once
// The checks of varo-cli: the global tests and flagged observations
// (--qc) and iterative data snooping (--snoop), after the adjustments of
// the window; the quality report (--qc-report) follows them.
#include <ostream>

#include "app/window_document.h"
#include "cli/cli_options.h"

namespace varo::cli {

// Prints what was asked on out.
void RunQualityChecks(const Options& options, const WindowDocument& document, std::ostream& out);

}  // namespace varo::cli
