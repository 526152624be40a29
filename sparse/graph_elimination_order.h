// SPDX-License-Identifier: Apache-2.0
#pragma once
// An elimination order for unknowns that have no position in the plane:
// nested dissection on coordinates drawn from the graph itself. Two pairs of
// mutually distant unknowns are found by breadth-first search, and each
// unknown is placed by its distances in edges from them, so that the
// dissection's straight cuts follow the graph's own extent.
#include <vector>

#include "sparse/sparse_normals.h"

namespace varo {

// Columns from 0 in elimination order, for normals whose every column is one
// node of the graph that the pattern joins.
std::vector<int> GraphEliminationOrder(const SparseNormals& normals);

}  // namespace varo
