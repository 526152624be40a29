// SPDX-License-Identifier: Apache-2.0
#pragma once
// The approximate heights the 3D adjustment starts from, carried from the
// known heights by trigonometric levelling along a spanning tree of the
// zenith angles: breadth first from the known heights in list order, each
// station reached by the first zenith angle, from either end, that joins it
// to a station already heighted.
#include <vector>

#include "core/network.h"

namespace varo {

// By CStation::index: the given height of a known one, the carried height
// of a located station the tree reaches, NaN for the others. A pointing's
// horizontal distance is S·sin z where its slope distance was measured,
// else that of the approximate coordinates; its height difference is
// D·cot z + (1 − k)·D²/(2R) + i − v.
std::vector<double> ApproximateSpatialHeights(const CNetwork& network, double refractionCoefficient);

}  // namespace varo
