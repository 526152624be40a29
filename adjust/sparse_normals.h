#pragma once
// Normal equations held by their non-zero elements (SparseNormals of the
// model). The pattern is fixed first, from the unknowns that observations
// couple; then observation rows with a few non-zero coefficients are added
// into it. The arithmetic of an element is that of AddNormalRow, so the two
// storages hold the same numbers.
#include <cstddef>
#include <span>
#include <vector>

#include "core/network.h"

namespace varo {

// A non-zero coefficient of an observation row; columns are numbered from 1
// as in the packed arrays.
struct RowEntry {
  int column = 0;
  double coefficient = 0.0;
};

// Sets the coefficient of column, replacing one the row already holds there.
void SetCoefficient(std::vector<RowEntry>& row, int column, double coefficient);

// The unknowns come in nodes of consecutive columns: node k (from 0) owns
// columns nodeStarts[k] + 1 … nodeStarts[k + 1], numbered from 1.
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

// Index into values of element (i, j), unknowns numbered from 1, either
// triangle; the element must belong to the pattern.
std::size_t SparseElementIndex(const SparseNormals& normals, int i, int j);

// Adds the observation equation with the non-zero coefficients of row (each
// column once, all within the pattern), weight p and constant term l:
// rhs[i] += p·aᵢ·l and N(i, j) += p·aᵢ·aⱼ. False, with nothing added, when
// the pattern lacks a pair of the row's columns.
bool AddSparseNormalRow(SparseNormals& normals, std::span<double> rhs, std::span<const RowEntry> row,
                        double weight, double constantTerm);

}  // namespace varo
