// SPDX-License-Identifier: Apache-2.0
#include "sparse/sparse_solver.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "sparse/elimination_structure.h"
#include "sparse/sparse_normals.h"
#include "sparse/supernodal_cholesky.h"
#include "sparse/thread_runs.h"

namespace varo {

namespace {

// The factorisation and the inversion of a system of this many unknowns or
// more are shared among WorkThreads() threads; a smaller one is done before
// threads would have started.
constexpr int kThreadsFromUnknowns = 2000;

int SolverThreads(int unknowns) { return unknowns < kThreadsFromUnknowns ? 1 : WorkThreads(); }

// The block of N on its first `size` columns and its orientation columns,
// these numbered on from `size`.
SparseNormals LeadingBlock(const SparseNormals& normals, int size) {
  const int n = SparseUnknownCount(normals);
  const int coordinates = n - static_cast<int>(normals.orientationOwners.size());
  const int dropped = coordinates - size;
  auto kept = [&](int column) { return column < size || column >= coordinates; };
  SparseNormals block;
  block.columnStarts.reserve(static_cast<std::size_t>(n - dropped) + 1);
  for (int column = 0; column < n; ++column) {
    if (!kept(column)) continue;
    block.columnStarts.push_back(static_cast<int>(block.rows.size()));
    for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; ++p) {
      const int row = normals.rows[p];
      if (!kept(row)) continue;
      block.rows.push_back(row < size ? row : row - dropped);
      block.values.push_back(normals.values[p]);
    }
  }
  block.columnStarts.push_back(static_cast<int>(block.rows.size()));
  return block;
}

bool Factorisable(const SparseNormals& normals, std::span<const int> order) {
  SupernodalCholesky factor(AnalyseElimination(normals, order), SolverThreads(SparseUnknownCount(normals)));
  return factor.Factorise(normals.values);
}

// The first column whose leading block is singular, by bisection: a leading
// block of a positive semi-definite matrix that is singular stays singular
// in every larger one. The whole matrix is known to be singular. Each block
// is eliminated in the given order, restricted to its columns.
//
// Orientation unknowns are those the packed reference reduces away before
// it solves: every block keeps all of them, and the search runs over the
// other columns (here "coordinates"). The block on the first j coordinates
// and the orientations is singular exactly when the reduced block
// N(1…j, 1…j) is, that being its Schur complement.
int FirstUnsolvableColumn(const SparseNormals& normals, std::span<const int> order) {
  const int n = SparseUnknownCount(normals);
  const int coordinates = n - static_cast<int>(normals.orientationOwners.size());
  int low = 1;
  int high = coordinates;
  std::vector<int> blockOrder;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    blockOrder.clear();
    for (int column : order) {
      if (column < middle) {
        blockOrder.push_back(column);
      } else if (column >= coordinates) {
        blockOrder.push_back(column - (coordinates - middle));
      }
    }
    if (Factorisable(LeadingBlock(normals, middle), blockOrder)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low - 1;  // the last column of the smallest singular block
}

}  // namespace

std::vector<int> MinimumDegreeOrder(const SparseNormals& normals) {
  using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
  const int n = SparseUnknownCount(normals);
  const Eigen::Map<const Matrix> lower(n, n, static_cast<Eigen::Index>(normals.rows.size()),
                                       normals.columnStarts.data(), normals.rows.data(), normals.values.data());
  Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> inverse;
  Eigen::AMDOrdering<int> ordering;
  ordering(lower.selfadjointView<Eigen::Lower>(), inverse);
  // The inverse permutation maps positions to columns.
  return {inverse.indices().data(), inverse.indices().data() + n};
}

namespace {

std::vector<int> OrderOrMinimumDegree(const SparseNormals& normals, std::span<const int> order) {
  if (order.empty()) return MinimumDegreeOrder(normals);
  return {order.begin(), order.end()};
}

}  // namespace

SparseNormalSolver::SparseNormalSolver(const SparseNormals& normals, std::span<const int> order)
    : order_(OrderOrMinimumDegree(normals, order)),
      factor_(AnalyseElimination(normals, order_), SolverThreads(SparseUnknownCount(normals))) {}

ReductionResult SparseNormalSolver::Solve(const SparseNormals& normals, std::span<const double> rhs,
                                          std::span<double> solution, double pll, const StopAsked& stop) {
  if (!factor_.Factorise(normals.values, stop)) {
    ReductionResult result;
    // Stopped: the search for the column would factorise again and again.
    if (stop && stop()) return result;
    result.unsolvableColumn = FirstUnsolvableColumn(normals, order_);
    return result;
  }
  return SolveAgain(rhs, solution, pll);
}

ReductionResult SparseNormalSolver::SolveAgain(std::span<const double> rhs, std::span<double> solution,
                                               double pll) const {
  const int n = static_cast<int>(order_.size());
  ReductionResult result;
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[i] = -rhs[i];
  factor_.Solve(x);
  double wx = 0.0;
  for (int i = 0; i < n; ++i) {
    solution[i] = x[i];
    wx += rhs[i] * x[i];
  }
  result.pvv = pll + wx;  // pll − WᵀN⁻¹W
  return result;
}

void SparseNormalSolver::PutInverse(SparseNormals& normals, const StopAsked& stop) {
  // N is not read again, and Q takes every element of its pattern: its
  // values are let go while the inverse is made, when the factor and the
  // inversion's work hold the most memory the adjustment takes.
  const std::size_t elements = normals.values.size();
  std::vector<double>().swap(normals.values);
  factor_.InvertSelected(stop);
  normals.values.resize(elements);
  if (stop && stop()) return;
  factor_.PutInverseOnMatrixPattern(normals.values);
}

ReductionResult SolveSparseNormals(SparseNormals& normals, std::span<const double> rhs, std::span<double> solution,
                                   double pll, std::span<const int> order, const StopAsked& stop) {
  SparseNormalSolver solver(normals, order);
  const ReductionResult result = solver.Solve(normals, rhs, solution, pll, stop);
  if (!result.unsolvableColumn) solver.PutInverse(normals, stop);
  return result;
}

}  // namespace varo
