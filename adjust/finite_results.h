// SPDX-License-Identifier: Apache-2.0
#pragma once
// Results that are not finite numbers — a solution swamped by values near
// the limits of a double — are no results: the user is told which points
// have them, and the outputs leave them empty.
#include <string>
#include <vector>

#include "core/network.h"

namespace varo {

// Adjusted planar points (located, not known) whose coordinates, MP or
// error ellipse are not finite, in list order.
std::vector<std::string> PointsWithoutFinitePlanarResults(const CNetwork& network);
// Adjusted levelling points (heighted, not known) whose height or MH is not
// finite, in list order.
std::vector<std::string> PointsWithoutFiniteHeights(const CNetwork& network);

}  // namespace varo
