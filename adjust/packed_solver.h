#pragma once
// Symmetric normal equations N·x + W = 0 held as a packed lower triangle,
// solved by Gaussian elimination in natural order without pivoting, and
// inverted in place. This dense solver is the reference of the program:
// its arithmetic (order of operations and of summation) is fixed, and any
// faster solver is checked against it.
//
// Storage, indexed from 1 (element 0 carries nothing):
//   matrix: element (i, j), 1 ≤ j ≤ i ≤ n, at PackedIndex(i, j); PackedSize(n) doubles;
//   vectors (right-hand side, row, solution, scratch): n + 1 doubles.
#include <cstddef>
#include <span>

namespace varo {

constexpr std::size_t PackedIndex(int i, int j) {
  return static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2 + static_cast<std::size_t>(j);
}
constexpr std::size_t PackedSize(int n) { return PackedIndex(n, n) + 1; }

// Adds the observation equation with coefficient row row[1 … n], weight p
// and constant term l: W[i] += p·row[i]·l and N(i, j) += p·row[i]·row[j].
void AddNormalRow(std::span<double> matrix, std::span<double> rhs, std::span<const double> row,
                  int n, double weight, double constantTerm);

// A pivot that has lost this much of its diagonal element to the reduction
// is rounding noise of a singular system, not information.
inline constexpr double kRelativePivotFloor = 1e-11;

struct ReductionResult {
  // Weighted sum of squared residuals, pll reduced by the normal equations.
  double pvv = 0.0;
  // First column whose pivot is not positive, relative to its diagonal
  // element before the reduction: the system has no unique solution and
  // every result depends on that division. 0 when every pivot is positive.
  int unsolvableColumn = 0;
};

// On entry matrix holds N and rhs holds W. On return solution[1 … n] holds
// x, matrix holds the reduced matrix (pivots on the diagonal, the reduced
// coefficients of row j at the positions (k, j), k > j) and the result
// carries [pvv] computed from pll, the weighted sum of squared constant terms.
ReductionResult SolveNormals(std::span<double> matrix, std::span<const double> rhs,
                             std::span<double> solution, int n, double pll);

// On entry matrix holds the reduced matrix left by SolveNormals; on return
// it holds Q = N⁻¹ in the same packed layout. scratch (n + 1 doubles) is
// overwritten: apply the solution before calling this when they share storage.
void InvertReducedNormals(std::span<double> matrix, std::span<double> scratch, int n);

}  // namespace varo
