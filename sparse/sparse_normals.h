// SPDX-License-Identifier: Apache-2.0
#pragma once
// Normal equations held by their non-zero elements. The pattern is fixed
// first, from the unknowns that observation rows couple; then rows with a
// few non-zero coefficients are added into it. The arithmetic of an element is that of AddNormalRow, so the two
// storages hold the same numbers.
#include <cstddef>
#include <span>
#include <vector>

namespace varo {

// A large normal matrix by its non-zero elements only: the
// lower triangle in compressed columns, unknowns numbered from 0. The rows
// of a column ascend and begin with its diagonal. values holds N, after
// the solution Q = N⁻¹ on the same pattern.
struct SparseNormals {
  std::vector<int> columnStarts;  // n + 1 offsets into rows and values
  std::vector<int> rows;          // row of each stored element
  std::vector<double> values;
  // The last columns, one per element, are orientation unknowns: unknowns
  // the packed reference reduces away before it solves (it works on their
  // Schur complement), carried here as columns so that N stays sparse. Each
  // element is a number the caller gives its column (the node that owns
  // it); the solver reads only how many there are.
  std::vector<int> orientationOwners;
  // An observation equation did not fit the pattern: N is not the normal
  // matrix of the observations and must not be solved.
  bool incomplete = false;
};

// A non-zero coefficient of an observation row.
struct RowEntry {
  int column = 0;
  double coefficient = 0.0;
};

// Sets the coefficient of column, replacing one the row already holds there.
void SetCoefficient(std::vector<RowEntry>& row, int column, double coefficient);

// The unknowns come in nodes of consecutive columns: node k owns columns
// nodeStarts[k] … nodeStarts[k + 1] − 1.
class SparsePatternBuilder {
 public:
  explicit SparsePatternBuilder(std::vector<int> nodeStarts);
  // Nodes of blockSize columns each.
  SparsePatternBuilder(int blockCount, int blockSize);

  // Every unknown of the listed nodes may meet every other one in an
  // observation row (a node may be listed more than once).
  void Couple(std::span<const int> nodes);
  // The lower triangle of the coupled pattern, every value zero. Each node
  // is coupled with itself, so a node's own unknowns always meet.
  SparseNormals Build();

 private:
  std::vector<int> nodeStarts_;
  std::vector<std::vector<int>> higher_;  // per node, the higher nodes it meets
};

// Number of unknowns.
int SparseUnknownCount(const SparseNormals& normals);

// Index into values of element (i, j), either triangle. An element outside
// the pattern throws std::out_of_range.
std::size_t SparseElementIndex(const SparseNormals& normals, int i, int j);

// Adds the observation equation with the non-zero coefficients of row (each
// column once, all within the pattern), weight p and constant term l:
// rhs[i] += p·aᵢ·l and N(i, j) += p·aᵢ·aⱼ. False, with nothing added, when
// the pattern lacks a pair of the row's columns.
bool AddSparseNormalRow(SparseNormals& normals, std::span<double> rhs, std::span<const RowEntry> row,
                        double weight, double constantTerm);

}  // namespace varo
