// SPDX-License-Identifier: Apache-2.0
#include "sparse/packed_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "support/noise.h"

namespace varo {
namespace {

using Dense = std::vector<std::vector<double>>;

// Normal equations of m random observation rows with random weights,
// accumulated through AddNormalRow and, independently, densely.
struct RandomSystem {
  RandomSystem(int size, unsigned seed) : n(size), matrix(size) {
    test::Noise noise(seed);
    rhs.assign(n, 0.0);
    dense.assign(n, std::vector<double>(n, 0.0));
    denseRhs.assign(n, 0.0);
    // There are more rows than unknowns for every size (5 for n = 1, 63 for n = 30), so the random
    // rows fix all unknowns and leave residuals over.
    const int rows = 2 * n + 3;
    for (int r = 0; r < rows; ++r) {
      std::vector<double> row(n, 0.0);
      for (int i = 0; i < n; ++i) row[i] = noise.Uniform(10.0);
      // The weight lies between 0.1 and 0.9. A zero or negative weight could cost the matrix its
      // positive pivots.
      const double p = 0.5 + noise.Uniform(0.4);
      const double l = noise.Uniform(5.0);
      AddNormalRow(matrix, rhs, row, p, l);
      pll += p * l * l;
      for (int i = 0; i < n; ++i) {
        denseRhs[i] += p * row[i] * l;
        // Both halves of the square are filled, so the checks can multiply by N without relying on
        // symmetry.
        for (int j = 0; j < n; ++j) dense[i][j] += p * row[i] * row[j];
      }
    }
  }
  int n;
  PackedTriangle matrix;
  std::vector<double> rhs;
  Dense dense;
  std::vector<double> denseRhs;
  double pll = 0.0;
};

class RandomSpdSystem : public testing::TestWithParam<int> {};

TEST_P(RandomSpdSystem, SolvesAndInverts) {
  const int n = GetParam();
  RandomSystem system(n, 1000u + static_cast<unsigned>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      ASSERT_NEAR(system.matrix.At(i, j), system.dense[i][j], 1e-9 * system.dense[i][i]);

  std::vector<double> x(n);
  // SolveNormals works in the matrix it is given, and InvertReducedNormals below continues from
  // what it leaves there. The checks in between therefore use the dense copy.
  const ReductionResult result = SolveNormals(system.matrix, system.rhs, x, system.pll);
  EXPECT_FALSE(result.unsolvableColumn.has_value());

  double scale = 0.0;
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::fabs(system.denseRhs[i]));
  double wx = 0.0;
  for (int i = 0; i < n; ++i) {
    double nx = 0.0;
    for (int j = 0; j < n; ++j) nx += system.dense[i][j] * x[j];
    // The solver's sign convention is N x = −W, so the product has to give the negated right-hand
    // side. The tolerance follows the largest element of W, since a single element may be close to
    // zero.
    EXPECT_NEAR(nx, -system.denseRhs[i], 1e-10 * scale) << "row " << i;
    wx += system.denseRhs[i] * x[i];
  }
  // [pvv] = [pll] − Wᵀ N⁻¹ W = [pll] + Wᵀx.
  EXPECT_NEAR(result.pvv, system.pll + wx, 1e-10 * system.pll);
  EXPECT_GT(result.pvv, 0.0);

  InvertReducedNormals(system.matrix);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double nq = 0.0;
      // k runs below and above j, so At has to answer for both halves although one triangle is
      // stored.
      for (int k = 0; k < n; ++k) nq += system.dense[i][k] * system.matrix.At(k, j);
      EXPECT_NEAR(nq, i == j ? 1.0 : 0.0, 1e-10) << "(" << i << ", " << j << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomSpdSystem, testing::Values(1, 2, 3, 5, 8, 13, 30));

TEST(PackedSolver, SingleUnknownIsPlainDivision) {
  PackedTriangle matrix(1);
  std::vector<double> rhs{2.0}, x(1);
  matrix(0, 0) = 4.0;
  // With N = 4, W = 2 and pll = 5, x is −2/4 = −0.5, pvv is 5 − 4/4 = 4 and the inverse is 1/4.
  const ReductionResult result = SolveNormals(matrix, rhs, x, 5.0);
  EXPECT_DOUBLE_EQ(x[0], -0.5);             // −W / N
  EXPECT_DOUBLE_EQ(result.pvv, 5.0 - 1.0);  // pll − W² / N
  InvertReducedNormals(matrix);
  EXPECT_DOUBLE_EQ(matrix(0, 0), 0.25);
}

TEST(PackedSolver, NoUnknownsLeavesPll) {
  PackedTriangle matrix(0);
  std::vector<double> rhs, x;
  const ReductionResult result = SolveNormals(matrix, rhs, x, 7.5);
  EXPECT_EQ(result.pvv, 7.5);
  EXPECT_FALSE(result.unsolvableColumn.has_value());
  InvertReducedNormals(matrix);
}

TEST(PackedSolver, VectorsShorterThanTheSystemAreRefused) {
  PackedTriangle matrix(3);
  // Each call below gets one vector that is an element short: row in the first, x in the second.
  std::vector<double> rhs(3), row(2), x(2);
  EXPECT_THROW(AddNormalRow(matrix, rhs, row, 1.0, 1.0), std::length_error);
  EXPECT_THROW(SolveNormals(matrix, rhs, x, 0.0), std::length_error);
}

// Systems with no unique solution: the first column whose pivot vanishes.
TEST(PackedSolver, ReportsTheColumnThatNothingFixes) {
  const int n = 4;
  struct Case {
    const char* what;
    std::vector<std::array<double, 4>> rows;
    int column;
  };
  // In the second case columns 2 and 3 always carry opposite coefficients, so eliminating 0 and 1
  // leaves a block s, −s, −s, s. Column 2 still has the pivot s, but column 3 is left with s −
  // s²/s = 0 and is the one reported.
  const std::vector<Case> cases = {
      {"column 1 never observed", {{1, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 2, 1}}, 1},
      {"columns 2 and 3 only as their difference",
       {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, -1}, {0, 1, 2, -2}, {0.5, 0, 3, -3}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackedTriangle matrix(n);
    std::vector<double> rhs(n, 0.0), x(n);
    for (const auto& row : c.rows) AddNormalRow(matrix, rhs, row, 1.0, 0.3);
    EXPECT_EQ(SolveNormals(matrix, rhs, x, 1.0).unsolvableColumn, c.column);
  }
}

}  // namespace
}  // namespace varo
