// SPDX-License-Identifier: Apache-2.0
#pragma once
// Results that are not finite numbers — a solution swamped by values near
// the limits of a double — are no results: the user is told which points
// have them, and the outputs leave them empty.
#include <string>
#include <vector>

#include "core/adjusted_network.h"

namespace varo {

// Adjusted planar points (located, not known) whose coordinates, MP or
// error ellipse, as the outputs show them, are not finite, in list order.
std::vector<std::string> PointsWithoutFinitePlanarResults(const AdjustedNetwork& adjusted);
// Adjusted levelling points (heighted, not known) whose height or MH is not
// finite, in list order.
std::vector<std::string> PointsWithoutFiniteHeights(const AdjustedNetwork& adjusted);

}  // namespace varo
