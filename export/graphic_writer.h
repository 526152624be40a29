// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <string>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/adjusted_network.h"

namespace varo {

// Writes the network drawing as a page of its own — in VML under a .doc name,
// in SVG under any other.
Outcome WriteGraphic(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback = NoFeedback());

}  // namespace varo
