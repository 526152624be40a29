// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <string>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/adjusted_network.h"

namespace varo {

// Writes a tab-separated table of every station's name, X, Y and height for a
// spreadsheet program (plain text under an .xls name). Names are written as
// export/neutral_name.h says.
Outcome WriteExcel(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback = NoFeedback());

}  // namespace varo
