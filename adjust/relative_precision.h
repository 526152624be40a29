// SPDX-License-Identifier: Apache-2.0
#pragma once
// The relative precision of the observed sides of a solved horizontal
// network, from the cofactors of both ends and between them.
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

}  // namespace varo
