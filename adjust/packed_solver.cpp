/*
 * Sums weighted observation rows into a packed triangle, solves the equations in it by elimination
 * and then turns the same triangle into the inverse. The steps share that one matrix and each
 * overwrites what the one before left, so no row can be added once the reduction has run. The
 * inversion needs exactly the pivots and reduced coefficients that the solution leaves behind.
 */
#include "adjust/packed_solver.h"

#include <cassert>
#include <vector>

namespace varo {

void AddNormalRow(std::span<double> matrix, std::span<double> rhs, std::span<const double> row,
                  int n, double weight, double constantTerm) {
  assert(matrix.size() >= PackedSize(n) && rhs.size() > static_cast<std::size_t>(n) &&
         row.size() > static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    rhs[i] += weight * row[i] * constantTerm;
    for (int j = 1; j <= i; ++j) matrix[PackedIndex(i, j)] += weight * row[i] * row[j];
  }
}

ReductionResult SolveNormals(std::span<double> matrix, std::span<const double> rhs,
                             std::span<double> solution, int n, double pll) {
  assert(matrix.size() >= PackedSize(n) && rhs.size() > static_cast<std::size_t>(n) &&
         solution.size() > static_cast<std::size_t>(n));
  auto N = [&](int i, int j) -> double& { return matrix[PackedIndex(i, j)]; };
  std::span<double> x = solution;

  std::vector<double> diagonalBefore(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) diagonalBefore[i] = N(i, i);

  x[0] = 0.0;
  // The right-hand side is not read after this loop, so solution may be the same array.
  for (int i = 1; i <= n; ++i) x[i] = -rhs[i];

  // Column b stays untouched while it is eliminated, which leaves the reduced coefficients in
  // place for the inversion. For N = (4, 2; 2, 3) and x = (8, 7) the second pivot becomes 3 −
  // (2/4)·2 = 2 and x[2] becomes 7 − (2/4)·8 = 3.
  for (int b = 1; b <= n - 1; ++b) {
    for (int c = b + 1; c <= n; ++c)
      for (int r = c; r <= n; ++r) N(r, c) -= (N(r, b) / N(b, b)) * N(c, b);
    for (int i = b + 1; i <= n; ++i) x[i] -= (N(i, b) / N(b, b)) * x[b];
  }

  ReductionResult result;
  for (int j = 1; j <= n; ++j) {
    // Negated so that a NaN pivot is caught too. The divisions below still run, so the caller must
    // look at unsolvableColumn before using the results.
    if (!(N(j, j) > kRelativePivotFloor * diagonalBefore[j])) {
      result.unsolvableColumn = j;
      break;
    }
  }

  // Gauss's reduction of [pll] with the reduced x and pivots.
  double reduction = 0.0;
  // This must come before the back substitution, which overwrites the reduced x.
  for (int j = 1; j <= n; ++j) reduction += (x[j] / N(j, j)) * x[j];
  result.pvv = pll - reduction;

  for (int d = n; d >= 1; --d) {
    double sum = 0.0;
    for (int k = d + 1; k <= n; ++k) sum += N(k, d) * x[k];
    x[d] = (x[d] - sum) / N(d, d);
  }
  return result;
}

void InvertReducedNormals(std::span<double> matrix, std::span<double> scratch, int n) {
  assert(matrix.size() >= PackedSize(n) && scratch.size() > static_cast<std::size_t>(n));
  auto R = [&](int i, int j) -> double& { return matrix[PackedIndex(i, j)]; };
  // A finished element of Q, either triangle.
  auto Q = [&](int i, int j) -> double& { return i >= j ? R(i, j) : R(j, i); };
  std::span<double> t = scratch;

  for (int j = n; j >= 1; --j) {
    if (j == n) {
      R(n, n) = 1.0 / R(n, n);
      continue;
    }
    // Descending order matters: t[k] for k > j must be ready when c reaches j. With the pivots 4
    // and 2 and coefficient 2 from above, Q(2, 2) = 0.5, t[2] = −2·0.5/4 = −0.25 and t[1] = (1 +
    // 2·0.25)/4 = 0.375.
    for (int c = n; c >= j; --c) {
      double f = c == j ? 1.0 : 0.0;
      // Columns k > j of Q are finished; row j of Q is still being built in
      // t, because positions (k, j) hold R until column j is stored below.
      for (int k = n; k >= j + 1; --k) f -= R(k, j) * (c > j ? Q(c, k) : t[k]);
      t[c] = f / R(j, j);
    }
    for (int c = n; c >= j; --c) R(c, j) = t[c];
  }
}

}  // namespace varo
