// SPDX-License-Identifier: Apache-2.0
#pragma once
// varo-cli's plot files: the planar network drawn as PDF, SVG or PNG on
// Qt's offscreen platform, so that no display is needed.
#include <functional>

#include "cli/cli_options.h"
#include "cli/headless_window.h"
#include "core/outcome.h"

namespace varo::cli {

// Writes each plot file asked for; note gets each file's outcome. A network
// without approximate coordinates gets no plot: a line on stderr says so,
// and note gets a failed write.
void WritePlots(HeadlessWindow& window, const Options& options, const std::function<void(const Outcome&)>& note);

}  // namespace varo::cli
