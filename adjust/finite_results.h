// SPDX-License-Identifier: Apache-2.0
#pragma once
// Results that are not finite numbers — a solution swamped by values near
// the limits of a double — are no results: the user is told which points
// have them, and the outputs leave them empty.
#include <string>
#include <vector>

#include "core/adjustment_result.h"

namespace varo {

// The estimated points whose coordinates, MP or error ellipse are not
// finite, in the result's order (that of the station list).
std::vector<std::string> PointsWithoutFinitePlanarResults(const PlanarResult& result);
// The estimated points whose height or MH is not finite.
std::vector<std::string> PointsWithoutFiniteHeights(const LevellingResult& result);

}  // namespace varo
