// SPDX-License-Identifier: Apache-2.0
#pragma once
// The order in which the sparse solver eliminates the planar unknowns:
// nested dissection of the stations on their approximate positions, joined
// as the pattern of the sparse normals joins them; a station's X and Y
// columns and its set's orientation are eliminated together.
#include <span>
#include <vector>

#include "sparse/sparse_normals.h"

namespace varo {

// The located stations as the planar system numbers them: the held ones
// (without unknowns) first; station k ≥ knownCount owns the columns
// 2(k − knownCount) and 2(k − knownCount) + 1. x and y are their approximate
// positions; the orientation owners of normals are their numbers.
struct PlanarPoints {
  std::span<const double> x;
  std::span<const double> y;
  int knownCount = 0;
};

// Columns in elimination order, for the sparse normals of those points.
std::vector<int> PlanarEliminationOrder(const SparseNormals& normals, const PlanarPoints& points);

}  // namespace varo
