// SPDX-License-Identifier: Apache-2.0
#pragma once
// Horizontal distances for the approximate coordinates of a survey whose
// lines were measured as slope distances: the planar approximation places
// points by the horizontal distances of the stations' lists alone.
#include <cstddef>

#include "core/network.h"

namespace varo {

// Puts S·sin z of each active slope distance into the station's list, on
// lines that hold no horizontal distance at either end: z is the zenith
// angle of the same pointing, else of the pointing back, else the line is
// taken as level. Returns how many were put. The 3D adjustment does not
// take them as observations of their own (each is its slope distance
// reduced); the planar adjustment of the copy they are put into would.
std::size_t AddReducedHorizontalDistances(CNetwork& network);

}  // namespace varo
