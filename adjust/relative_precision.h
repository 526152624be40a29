// SPDX-License-Identifier: Apache-2.0
#pragma once
// The relative precision of the observed sides of a solved horizontal
// network, from the cofactors of both ends and between them, and the
// weakest point and side that surveyors report.
#include <vector>

#include "adjust/planar_system.h"
#include "core/adjustment_result.h"

namespace varo {

// Every pair of located points that a direction or distance joins, not
// both held, once, in the order of the lists (a pair observed from both
// ends where its first end met it). The cofactor between two unknown ends
// is in the selected inverse because their observation joins them in the
// normals. Empty before the system is solved or when m0 is not finite.
std::vector<SidePrecision> RelativePrecisions(const PlanarSystem& system);

// The point with the largest MP (最弱点) and the side with the largest σS/S
// (最弱边); null when there is none.
const PlanarEstimate* WeakestPoint(const PlanarResult& result);
const SidePrecision* WeakestSide(const PlanarResult& result);

}  // namespace varo
