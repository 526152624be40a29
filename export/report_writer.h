// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <string>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/adjusted_network.h"

namespace varo {

// Writes the adjustment report — the title, the tables of control point
// coordinates, point errors, distance observations and levelling lines, and
// the network drawing below them — as one HTML page. Under a .doc name (for a
// word processor) the drawing is VML; under any other name (for a browser) it
// is SVG. The report shows the network with the results it is given, adjusted or not.
Outcome WriteReport(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback = NoFeedback());

}  // namespace varo
