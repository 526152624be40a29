// SPDX-License-Identifier: Apache-2.0
#include "sparse/packed_solver.h"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace varo {

namespace {

// Vectors shorter than the system would be read or written past their end.
void CheckLengths(const PackedTriangle& matrix, std::initializer_list<std::size_t> lengths) {
  for (const std::size_t length : lengths)
    if (length < static_cast<std::size_t>(matrix.Order()))
      throw std::length_error("normal equations: a vector shorter than the system");
}

}  // namespace

void AddNormalRow(PackedTriangle& matrix, std::span<double> rhs, std::span<const double> row, double weight,
                  double constantTerm) {
  CheckLengths(matrix, {rhs.size(), row.size()});
  const int n = matrix.Order();
  for (int i = 0; i < n; ++i) {
    rhs[i] += weight * row[i] * constantTerm;
    for (int j = 0; j <= i; ++j) matrix(i, j) += weight * row[i] * row[j];
  }
}

ReductionResult SolveNormals(PackedTriangle& N, std::span<const double> rhs, std::span<double> x, double pll) {
  CheckLengths(N, {rhs.size(), x.size()});
  const int n = N.Order();
  std::vector<double> diagonalBefore(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) diagonalBefore[i] = N(i, i);

  for (int i = 0; i < n; ++i) x[i] = -rhs[i];

  for (int b = 0; b < n - 1; ++b) {
    for (int c = b + 1; c < n; ++c)
      for (int r = c; r < n; ++r) N(r, c) -= (N(r, b) / N(b, b)) * N(c, b);
    for (int i = b + 1; i < n; ++i) x[i] -= (N(i, b) / N(b, b)) * x[b];
  }

  ReductionResult result;
  for (int j = 0; j < n; ++j) {
    if (!(N(j, j) > kRelativePivotFloor * diagonalBefore[j])) {
      result.unsolvableColumn = j;
      break;
    }
  }

  // Gauss's reduction of [pll] with the reduced x and pivots.
  double reduction = 0.0;
  for (int j = 0; j < n; ++j) reduction += (x[j] / N(j, j)) * x[j];
  result.pvv = pll - reduction;

  for (int d = n - 1; d >= 0; --d) {
    double sum = 0.0;
    for (int k = d + 1; k < n; ++k) sum += N(k, d) * x[k];
    x[d] = (x[d] - sum) / N(d, d);
  }
  return result;
}

void InvertReducedNormals(PackedTriangle& R) {
  const int n = R.Order();
  // A finished element of Q, either triangle.
  auto Q = [&](int i, int j) -> double& { return i >= j ? R(i, j) : R(j, i); };
  // Row j of Q is built here while positions (k, j) still hold R.
  std::vector<double> t(static_cast<std::size_t>(n));

  for (int j = n - 1; j >= 0; --j) {
    if (j == n - 1) {
      R(j, j) = 1.0 / R(j, j);
      continue;
    }
    for (int c = n - 1; c >= j; --c) {
      double f = c == j ? 1.0 : 0.0;
      // Columns k > j of Q are finished.
      for (int k = n - 1; k >= j + 1; --k) f -= R(k, j) * (c > j ? Q(c, k) : t[k]);
      t[c] = f / R(j, j);
    }
    for (int c = n - 1; c >= j; --c) R(c, j) = t[c];
  }
}

}  // namespace varo
