/*
 * Checks the packed normal-equation solver against plain dense arithmetic and against small
 * systems whose answer is known beforehand. Observation rows are summed into a packed matrix N and
 * a right-hand side W, SolveNormals reduces them and gives x with N·x = −W along with [pvv], and
 * InvertReducedNormals then turns the reduced matrix into N⁻¹ in the same storage. The inversion
 * therefore has to follow the solution on the same matrix. Indices run from 1, so each vector has
 * n + 1 elements.
 */
#include "adjust/packed_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "planar_test_network.h"

namespace varo {
namespace {

using Dense = std::vector<std::vector<double>>;  // indexed from 1 like the packed arrays

// Only the triangle with i ≥ j is stored; (2, 5) is read from (5, 2), which lets the checks below
// run over full rows.
double At(const std::vector<double>& packed, int i, int j) {
  return i >= j ? packed[PackedIndex(i, j)] : packed[PackedIndex(j, i)];
}

// Normal equations of m random observation rows with random weights,
// accumulated through AddNormalRow and, independently, densely.
struct RandomSystem {
  RandomSystem(int size, unsigned seed) : n(size) {
    test::Noise noise(seed);
    matrix.assign(PackedSize(n), 0.0);
    rhs.assign(n + 1, 0.0);
    dense.assign(n + 1, std::vector<double>(n + 1, 0.0));
    denseRhs.assign(n + 1, 0.0);
    // More rows than unknowns, n + 3 to spare, so random constant terms leave residuals and [pvv]
    // stays above zero.
    const int rows = 2 * n + 3;
    for (int r = 0; r < rows; ++r) {
      std::vector<double> row(n + 1, 0.0);
      for (int i = 1; i <= n; ++i) row[i] = noise.Uniform(10.0);
      const double p = 0.5 + noise.Uniform(0.4);
      const double l = noise.Uniform(5.0);
      AddNormalRow(matrix, rhs, row, n, p, l);
      pll += p * l * l;
      for (int i = 1; i <= n; ++i) {
        denseRhs[i] += p * row[i] * l;
        for (int j = 1; j <= n; ++j) dense[i][j] += p * row[i] * row[j];
      }
    }
  }
  int n;
  std::vector<double> matrix, rhs;
  Dense dense;
  std::vector<double> denseRhs;
  double pll = 0.0;
};

class RandomSpdSystem : public testing::TestWithParam<int> {};

TEST_P(RandomSpdSystem, SolvesAndInverts) {
  const int n = GetParam();
  RandomSystem system(n, 1000u + static_cast<unsigned>(n));
  // Compared before solving, because SolveNormals works in this matrix; the dense copy stays as
  // summed and serves every later check.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j)
      ASSERT_NEAR(At(system.matrix, i, j), system.dense[i][j], 1e-9 * system.dense[i][i]);

  std::vector<double> x(n + 1);
  const ReductionResult result = SolveNormals(system.matrix, system.rhs, x, n, system.pll);
  EXPECT_EQ(result.unsolvableColumn, 0);

  double scale = 0.0;
  for (int i = 1; i <= n; ++i) scale = std::max(scale, std::fabs(system.denseRhs[i]));
  double wx = 0.0;
  for (int i = 1; i <= n; ++i) {
    double nx = 0.0;
    for (int j = 1; j <= n; ++j) nx += system.dense[i][j] * x[j];
    // The solver's sign convention puts W on the left: N·x + W = 0.
    EXPECT_NEAR(nx, -system.denseRhs[i], 1e-10 * scale) << "row " << i;
    wx += system.denseRhs[i] * x[i];
  }
  // [pvv] = [pll] − Wᵀ N⁻¹ W = [pll] + Wᵀx.
  EXPECT_NEAR(result.pvv, system.pll + wx, 1e-10 * system.pll);
  EXPECT_GT(result.pvv, 0.0);

  std::vector<double> scratch(n + 1);
  InvertReducedNormals(system.matrix, scratch, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      double nq = 0.0;
      // N times the computed inverse must give the unit matrix, with N taken from the dense sums.
      for (int k = 1; k <= n; ++k) nq += system.dense[i][k] * At(system.matrix, k, j);
      EXPECT_NEAR(nq, i == j ? 1.0 : 0.0, 1e-10) << "(" << i << ", " << j << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomSpdSystem, testing::Values(1, 2, 3, 5, 8, 13, 30));

TEST(PackedSolver, SingleUnknownIsPlainDivision) {
  std::vector<double> matrix(PackedSize(1), 0.0), rhs(2, 0.0), x(2);
  matrix[1] = 4.0;
  rhs[1] = 2.0;
  const ReductionResult result = SolveNormals(matrix, rhs, x, 1, 5.0);
  EXPECT_DOUBLE_EQ(x[1], -0.5);             // −W / N
  EXPECT_DOUBLE_EQ(result.pvv, 5.0 - 1.0);  // pll − W² / N
  // x is only scratch space here, its solution having been checked already.
  InvertReducedNormals(matrix, x, 1);
  EXPECT_DOUBLE_EQ(matrix[1], 0.25);
}

TEST(PackedSolver, NoUnknownsLeavesPll) {
  // Even with n = 0 the vectors keep their unused element 0.
  std::vector<double> matrix(PackedSize(0), 0.0), rhs(1, 0.0), x(1);
  const ReductionResult result = SolveNormals(matrix, rhs, x, 0, 7.5);
  EXPECT_EQ(result.pvv, 7.5);
  EXPECT_EQ(result.unsolvableColumn, 0);
  InvertReducedNormals(matrix, x, 0);
}

// Systems with no unique solution: the first column whose pivot vanishes.
TEST(PackedSolver, ReportsTheColumnThatNothingFixes) {
  const int n = 4;
  struct Case {
    const char* what;
    std::vector<std::vector<double>> rows;  // rows[r][0] unused
    int column;
  };
  // In the second case column 4 is the negative of column 3: N33 = N44 = 14 and N34 = −14. Column
  // 3 still has a pivot, but eliminating it leaves 14 − 14² / 14 = 0 for column 4, so 4 is
  // reported.
  const std::vector<Case> cases = {
      {"column 2 never observed", {{0, 1, 0, 0, 0}, {0, 0, 0, 1, 1}, {0, 1, 0, 0, 1}, {0, 0, 0, 2, 1}}, 2},
      {"columns 3 and 4 only as their difference",
       {{0, 1, 0, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, -1}, {0, 0, 1, 2, -2}, {0, 0.5, 0, 3, -3}},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> matrix(PackedSize(n), 0.0), rhs(n + 1, 0.0), x(n + 1);
    // The constant term 0.3 enters only W and cannot change which pivot vanishes.
    for (const auto& row : c.rows) AddNormalRow(matrix, rhs, row, n, 1.0, 0.3);
    EXPECT_EQ(SolveNormals(matrix, rhs, x, n, 1.0).unsolvableColumn, c.column);
  }
}

}  // namespace
}  // namespace varo
