// SPDX-License-Identifier: Apache-2.0
#include "sparse/sparse_normals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "sparse/packed_solver.h"
#include "sparse/packed_triangle.h"
#include "support/noise.h"

namespace varo {
namespace {

// Rows of each column, as the pattern stores them.
std::vector<std::vector<int>> Columns(const SparseNormals& normals) {
  std::vector<std::vector<int>> columns;
  for (int c = 0; c < SparseUnknownCount(normals); ++c)
    columns.emplace_back(normals.rows.begin() + normals.columnStarts[c],
                         normals.rows.begin() + normals.columnStarts[c + 1]);
  return columns;
}

TEST(SparsePattern, BlocksOfTwoCoupleAllTheirColumns) {
  SparsePatternBuilder pattern(4, 2);
  const int set[] = {2, 0, 2};  // a block named twice is coupled once
  pattern.Couple(set);
  const SparseNormals normals = pattern.Build();
  ASSERT_EQ(SparseUnknownCount(normals), 8);
  const std::vector<std::vector<int>> expected = {
      {0, 1, 4, 5}, {1, 4, 5}, {2, 3}, {3}, {4, 5}, {5}, {6, 7}, {7},
  };
  EXPECT_EQ(Columns(normals), expected);
  EXPECT_TRUE(std::all_of(normals.values.begin(), normals.values.end(), [](double v) { return v == 0.0; }));
}

TEST(SparsePattern, SingleUnknownBlocksKeepTheirDiagonal) {
  SparsePatternBuilder pattern(3, 1);
  const int line[] = {2, 0};
  pattern.Couple(line);
  pattern.Couple(line);
  EXPECT_EQ(Columns(pattern.Build()), (std::vector<std::vector<int>>{{0, 2}, {1}, {2}}));
}

TEST(SparsePattern, NodesOfDifferentSizesCoupleTheirOwnColumns) {
  // Two stations of two columns, then two orientations of one column.
  SparsePatternBuilder pattern(std::vector<int>{0, 2, 4, 5, 6});
  const int direction[] = {2, 0, 1};  // orientation 0 sights from station 0 to station 1
  const int other[] = {3, 1};
  pattern.Couple(direction);
  pattern.Couple(other);
  const std::vector<std::vector<int>> expected = {
      {0, 1, 2, 3, 4}, {1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5}, {4}, {5},
  };
  EXPECT_EQ(Columns(pattern.Build()), expected);
}

TEST(SparsePattern, NoUnknownsGiveAnEmptyMatrix) {
  const SparseNormals normals = SparsePatternBuilder(0, 2).Build();
  EXPECT_EQ(SparseUnknownCount(normals), 0);
  EXPECT_EQ(normals.columnStarts, std::vector<int>{0});
}

TEST(SetCoefficient, ASecondValueForAColumnReplacesTheFirst) {
  std::vector<RowEntry> row;
  SetCoefficient(row, 3, -1.0);
  SetCoefficient(row, 5, 2.0);
  SetCoefficient(row, 3, 1.0);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].column, 3);
  EXPECT_EQ(row[0].coefficient, 1.0);
  EXPECT_EQ(row[1].column, 5);
}

// Rows of up to four coefficients among the unknowns of two blocks out of
// five, added to both storages: every element agrees to the bit, and the
// packed triangle is zero outside the pattern.
TEST(AddSparseNormalRow, AddsWhatAddNormalRowAdds) {
  constexpr int kBlocks = 5;
  constexpr int n = 2 * kBlocks;
  test::Noise noise(7);
  SparsePatternBuilder pattern(kBlocks, 2);
  struct Row {
    std::vector<RowEntry> entries;
    double weight;
    double constantTerm;
  };
  std::vector<Row> rows;
  for (int r = 0; r < 40; ++r) {
    const int a = r % kBlocks;
    const int b = (r * 3 + 1) % kBlocks;
    const int blocks[] = {a, b};
    pattern.Couple(blocks);
    Row row{{}, 1.0 + noise.Uniform(0.9), noise.Uniform(20.0)};
    SetCoefficient(row.entries, 2 * a, noise.Uniform(3.0));
    SetCoefficient(row.entries, 2 * a + 1, noise.Uniform(3.0));
    SetCoefficient(row.entries, 2 * b + 1, noise.Uniform(3.0));  // b = a gives a row of two
    rows.push_back(row);
  }
  SparseNormals sparse = pattern.Build();
  std::vector<double> sparseRhs(n, 0.0);
  PackedTriangle packed(n);
  std::vector<double> packedRhs(n, 0.0);
  for (const Row& row : rows) {
    AddSparseNormalRow(sparse, sparseRhs, row.entries, row.weight, row.constantTerm);
    std::vector<double> dense(n, 0.0);
    for (const RowEntry& e : row.entries) dense[e.column] = e.coefficient;
    AddNormalRow(packed, packedRhs, dense, row.weight, row.constantTerm);
  }
  EXPECT_EQ(sparseRhs, packedRhs);
  PackedTriangle seen(n);
  for (int c = 0; c < n; ++c) {
    for (int p = sparse.columnStarts[c]; p < sparse.columnStarts[c + 1]; ++p) {
      const int i = sparse.rows[p];
      const int j = c;
      EXPECT_EQ(sparse.values[p], packed(i, j)) << i << "," << j;
      EXPECT_EQ(SparseElementIndex(sparse, i, j), static_cast<std::size_t>(p));
      EXPECT_EQ(SparseElementIndex(sparse, j, i), static_cast<std::size_t>(p));
      seen(i, j) = 1.0;
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      if (seen(i, j) == 0.0) {
        EXPECT_EQ(packed(i, j), 0.0) << i << "," << j;
      }
}

// A row whose columns the pattern does not couple is refused whole: no
// element and no constant term is touched, and the caller hears of it.
TEST(AddSparseNormalRow, ARowOutsideThePatternAddsNothing) {
  SparsePatternBuilder pattern(3, 1);
  const int line[] = {0, 1};
  pattern.Couple(line);
  SparseNormals normals = pattern.Build();
  std::vector<double> rhs(3, 0.0);
  const std::vector<RowEntry> inside = {{0, 1.0}, {1, -1.0}};
  const std::vector<RowEntry> outside = {{0, 1.0}, {2, -1.0}};  // unknowns 0 and 2 are not coupled
  EXPECT_TRUE(AddSparseNormalRow(normals, rhs, inside, 2.0, 0.5));
  const std::vector<double> values = normals.values;
  const std::vector<double> constants = rhs;
  EXPECT_FALSE(AddSparseNormalRow(normals, rhs, outside, 2.0, 0.5));
  EXPECT_EQ(normals.values, values);
  EXPECT_EQ(rhs, constants);
}

}  // namespace
}  // namespace varo
