// SPDX-License-Identifier: Apache-2.0
#pragma once
// Normal equations N·x + W = 0 held sparsely (SparseNormals), solved by a
// sparse Cholesky factorisation in a fill-reducing order. The precision
// needs only a few elements of Q = N⁻¹; they come from the factor by
// selected inversion, on the pattern of N. Checked against the packed
// solver, the reference: the same results to rounding, and the same column
// reported when the system has no unique solution.
#include <span>
#include <vector>

#include "sparse/packed_solver.h"
#include "sparse/sparse_normals.h"
#include "sparse/supernodal_cholesky.h"

namespace varo {

// A sparse system solved more than once on one pattern, as an iterated
// adjustment does: the order and the symbolic analysis are made once, and
// each factorisation goes into the memory of the last.
class SparseNormalSolver {
 public:
  // order as for SolveSparseNormals.
  SparseNormalSolver(const SparseNormals& normals, std::span<const int> order);

  // Factorises the current values of normals and solves, as
  // SolveSparseNormals does, but leaves normals as they are. Stopped by
  // stop, it returns a result of no use, which the caller, who asked to
  // stop, drops.
  ReductionResult Solve(const SparseNormals& normals, std::span<const double> rhs, std::span<double> solution,
                        double pll, const StopAsked& stop = {});

  // After a Solve that found every pivot positive: the solution of the same
  // N with another right-hand side, without factorising again.
  ReductionResult SolveAgain(std::span<const double> rhs, std::span<double> solution, double pll) const;

  // After a Solve that found every pivot positive: normals.values holds
  // Q = N⁻¹ on the pattern of N (values of no use when stop said so).
  void PutInverse(SparseNormals& normals, const StopAsked& stop = {});

  // Lets go of the factor, the largest thing it holds, and keeps the order
  // and the analysis for another Solve on the same pattern.
  void ReleaseFactor() { factor_.ReleaseValues(); }

 private:
  std::vector<int> order_;
  SupernodalCholesky factor_;
};

// On entry normals holds N and rhs holds W; order lists the columns in the
// order to eliminate them, or is empty for an approximate minimum degree
// order. On return solution holds x and
// the result carries [pvv] = pll + Wᵀx, Gauss's reduction of [pll]. When
// every pivot is positive, normals.values then holds Q = N⁻¹ on the pattern
// of N. Otherwise unsolvableColumn names the column at which the packed
// solver's elimination in natural order stops — the first j whose leading
// block N(0…j, 0…j) is singular — and x, [pvv] and normals are left for the
// caller to discard. Orientation columns (SparseNormals::orientationOwners)
// are unknowns like the others, and never the column named. Stopped by
// stop, everything it leaves is of no use.
ReductionResult SolveSparseNormals(SparseNormals& normals, std::span<const double> rhs, std::span<double> solution,
                                   double pll, std::span<const int> order = {}, const StopAsked& stop = {});

// The approximate minimum degree order of the columns of N.
std::vector<int> MinimumDegreeOrder(const SparseNormals& normals);

}  // namespace varo
