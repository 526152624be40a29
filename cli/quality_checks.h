// SPDX-License-Identifier: Apache-2.0
#pragma once
// The checks of varo-cli: the global tests and flagged observations
// (--qc), iterative data snooping (--snoop) and the quality report
// (--qc-report), after the adjustments of the window.
#include <ostream>

#include "app/window_document.h"
#include "cli/cli_options.h"
#include "core/outcome.h"

namespace varo::cli {

// Prints what was asked on out and writes the quality report when asked;
// the outcome of writing it (done when none was asked).
Outcome RunQualityChecks(const Options& options, const WindowDocument& document, std::ostream& out);

}  // namespace varo::cli
