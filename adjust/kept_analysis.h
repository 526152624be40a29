// SPDX-License-Identifier: Apache-2.0
#pragma once
// What one sparse adjustment of a network leaves for the next of the same
// shape: data snooping adjusts the network again and again with a few
// observations left out, which leaves the pattern of N as it was or takes a
// few elements out of it. The elimination order and the symbolic analysis
// depend on nothing but that pattern and the approximate coordinates the
// order is found at. Where the coordinates are the same and the kept
// pattern holds every element of the new one, the next adjustment takes the
// kept pattern (the elements it lacks stay zero) with its order and
// analysis: the same equations, solved in the same order. Where either
// differs it analyses afresh and keeps its own for the next.
#include <cstddef>
#include <optional>
#include <vector>

#include "sparse/sparse_normals.h"
#include "sparse/sparse_solver.h"

namespace varo {

struct KeptAnalysis {
  // The pattern analysed (its values are not kept) and the coordinates of
  // the order (m), the held points first.
  std::vector<int> columnStarts;
  std::vector<int> rows;
  std::vector<int> orientationOwners;
  std::vector<double> x;
  std::vector<double> y;
  int knownCount = 0;
  // The order and the analysis, without the factor's memory.
  std::optional<SparseNormalSolver> solver;

  // How many adjustments took the kept analysis.
  int taken = 0;

  // The analysis kept was made at these coordinates and for exactly this pattern.
  bool Fits(const SparseNormals& pattern, const std::vector<double>& atX, const std::vector<double>& atY,
            int known) const {
    return solver && known == knownCount && pattern.columnStarts == columnStarts && pattern.rows == rows &&
           pattern.orientationOwners == orientationOwners && atX == x && atY == y;
  }

  // The analysis kept was made at these coordinates, for the same unknowns,
  // and its pattern holds every element of this one.
  bool Covers(const SparseNormals& pattern, const std::vector<double>& atX, const std::vector<double>& atY,
              int known) const {
    if (!solver || known != knownCount || atX != x || atY != y || pattern.orientationOwners != orientationOwners ||
        pattern.columnStarts.size() != columnStarts.size())
      return false;
    for (std::size_t c = 0; c + 1 < columnStarts.size(); ++c) {
      int k = columnStarts[c];
      for (int p = pattern.columnStarts[c]; p < pattern.columnStarts[c + 1]; ++p) {
        // Both columns' rows ascend.
        while (k < columnStarts[c + 1] && rows[k] < pattern.rows[p]) ++k;
        if (k == columnStarts[c + 1] || rows[k] != pattern.rows[p]) return false;
      }
    }
    return true;
  }
};

}  // namespace varo
