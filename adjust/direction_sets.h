// SPDX-License-Identifier: Apache-2.0
#pragma once
// Directions, read in one set per station with an orientation unknown of
// its own: the rows of the set at each station, its reduced sum equation,
// and the checks of every direction after the solution.
#include <memory>

#include "adjust/planar_kind.h"

namespace varo {

std::unique_ptr<PlanarKind> MakeDirectionSets(const CNetwork& network);

}  // namespace varo
