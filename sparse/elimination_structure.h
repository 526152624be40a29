// SPDX-License-Identifier: Apache-2.0
#pragma once
// Symbolic analysis of a sparse symmetric matrix for its Cholesky factor:
// the elimination tree in postorder, and the supernodes — runs of
// consecutive columns whose factor columns share one row pattern below
// them, stored and computed as dense blocks. Positions (0 … n − 1) number
// the columns in elimination order; the matrix's own columns are "original".
#include <span>
#include <vector>

#include "sparse/sparse_normals.h"

namespace varo {

struct EliminationStructure {
  std::vector<int> order;        // order[k]: original column eliminated k-th
  std::vector<int> position;     // position[original column] = k

  // Supernode s holds positions firstColumn[s] … firstColumn[s + 1] − 1.
  // Its front rows are rows[rowStarts[s] … rowStarts[s + 1] − 1]: its own
  // positions, then the positions below it that its factor columns reach,
  // ascending. Supernodes come in postorder: children before parents.
  std::vector<int> firstColumn;
  std::vector<int> rowStarts;
  std::vector<int> rows;
  std::vector<int> parent;       // parent supernode, −1 for a root
  std::vector<int> supernodeOf;  // supernode of each position

  // The matrix permuted into positions, lower triangle by compressed
  // columns, rows ascending; source[p] is the index of the element in the
  // original values.
  std::vector<int> matrixStarts;
  std::vector<int> matrixRows;
  std::vector<int> source;

  int Size() const { return static_cast<int>(order.size()); }
  int SupernodeCount() const { return static_cast<int>(parent.size()); }
  int ColumnCount(int s) const { return firstColumn[s + 1] - firstColumn[s]; }
  int FrontSize(int s) const { return rowStarts[s + 1] - rowStarts[s]; }
};

// Analyses the pattern of the lower triangle held in normals (values are not
// read) for elimination in the given order of its columns, refined to a
// postorder of the elimination tree, which changes no fill. Every diagonal
// element must belong to the pattern.
EliminationStructure AnalyseElimination(const SparseNormals& normals, std::span<const int> order);

}  // namespace varo
