#pragma once
// The order in which the sparse solver eliminates the planar unknowns:
// nested dissection of the stations on their approximate positions, joined
// as the pattern of the sparse normals joins them; a station's X and Y
// columns and its set's orientation are eliminated together.
#include <vector>

#include "core/network.h"

namespace varo {

// Columns from 0, in elimination order; after BuildPlanarNormals on the
// sparse path, before the coordinates are corrected.
std::vector<int> PlanarEliminationOrder(const CNetwork& network);

}  // namespace varo
