// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <string>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/adjusted_network.h"

namespace varo {

// Writes a coordinate data file for the CASS mapping software: the number of
// stations in the planar adjustment, then every station (which need not be
// that many) as name, point code, Y (east), X (north) and height. Names
// are written as export/neutral_name.h says. The file is never opened.
Outcome WriteCass(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback = NoFeedback());

}  // namespace varo
