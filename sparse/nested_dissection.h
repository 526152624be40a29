// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fill-reducing elimination order for a graph drawn in the plane: nested
// dissection along its coordinates. The nodes are split at the median of
// their longer extent, the nodes of one half that join the other form the
// separator, eliminated after both halves, and each half is dissected the
// same way. Where edges join near neighbours, this keeps the factor's fill
// close to the least possible.
#include <span>
#include <vector>

namespace varo {

// Nodes 0 … n − 1 at (x, y), joined as listed (neighbours of node i:
// neighbours[starts[i] … starts[i + 1] − 1], each pair listed both ways).
// Returns the nodes in elimination order.
std::vector<int> NestedDissectionOrder(std::span<const double> x, std::span<const double> y,
                                       std::span<const int> starts, std::span<const int> neighbours);

}  // namespace varo
