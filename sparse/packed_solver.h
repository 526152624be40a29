// SPDX-License-Identifier: Apache-2.0
#pragma once
// Symmetric normal equations N·x + W = 0 held as a packed lower triangle,
// solved by Gaussian elimination in natural order without pivoting, and
// inverted in place. This dense solver is the reference of the program:
// its arithmetic (order of operations and of summation) is fixed, and any
// faster solver is checked against it. Unknowns are numbered from 0; every
// vector has one element per unknown.
#include <optional>
#include <span>

#include "sparse/packed_triangle.h"

namespace varo {

// Adds the observation equation with coefficient row, weight p and constant
// term l: W[i] += p·row[i]·l and N(i, j) += p·row[i]·row[j].
void AddNormalRow(PackedTriangle& matrix, std::span<double> rhs, std::span<const double> row, double weight,
                  double constantTerm);

// A pivot that has lost this much of its diagonal element to the reduction
// is rounding noise of a singular system, not information.
inline constexpr double kRelativePivotFloor = 1e-11;

struct ReductionResult {
  // Weighted sum of squared residuals, pll reduced by the normal equations.
  double pvv = 0.0;
  // First column whose pivot is not positive, relative to its diagonal
  // element before the reduction: the system has no unique solution and
  // every result depends on that division. Empty when every pivot is
  // positive.
  std::optional<int> unsolvableColumn;
};

// On entry matrix holds N and rhs holds W. On return solution holds x,
// matrix holds the reduced matrix (pivots on the diagonal, the reduced
// coefficients of row j at the positions (k, j), k > j) and the result
// carries [pvv] computed from pll, the weighted sum of squared constant terms.
ReductionResult SolveNormals(PackedTriangle& matrix, std::span<const double> rhs, std::span<double> solution,
                             double pll);

// On entry matrix holds the reduced matrix left by SolveNormals; on return
// it holds Q = N⁻¹ in the same layout.
void InvertReducedNormals(PackedTriangle& matrix);

}  // namespace varo
