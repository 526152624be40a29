// SPDX-License-Identifier: Apache-2.0
#pragma once
// varo-cli --spatial: the combined 3D adjustment of the window's survey
// after the other steps, from the planar track's approximate coordinates,
// with --snoop its data snooping, and its section printed after the results.
#include <ostream>

#include "cli/cli_options.h"
#include "cli/headless_window.h"
#include "core/outcome.h"

namespace varo::cli {

// The outcome of the adjustment kept (the snooping's last, with --snoop).
Outcome RunSpatial(const Options& options, HeadlessWindow& window, std::ostream& out);

}  // namespace varo::cli
