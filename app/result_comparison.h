// SPDX-License-Identifier: Apache-2.0
#pragma once
// Two results of the same survey side by side: what re-adjusting an
// edited survey changed, point by point (current − previous, in mm), and
// the change of m0. A point one of the results did not estimate has empty
// cells.
#include <string>
#include <vector>

#include "core/adjustment_result.h"
#include "export/result_tables.h"

namespace varo {

// The headers of the comparison's table, in the process's language.
std::vector<std::string> ComparisonHeaders();

// The previous or the current result of a track may be null: that track
// is left out. Rows follow the current planar result's points, then the
// heights it does not hold, each in the current result's order.
std::vector<TableRow> BuildComparisonRows(const PlanarResult* previousPlanar, const PlanarResult* currentPlanar,
                                          const LevellingResult* previousLevelling,
                                          const LevellingResult* currentLevelling);

// "平面网 m0: 5.553″ → 1.317″", one line for each track with both results.
std::vector<std::string> DescribeM0Changes(const PlanarResult* previousPlanar, const PlanarResult* currentPlanar,
                                           const LevellingResult* previousLevelling,
                                           const LevellingResult* currentLevelling);

}  // namespace varo
