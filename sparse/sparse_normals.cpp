// SPDX-License-Identifier: Apache-2.0
#include "sparse/sparse_normals.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace varo {

// Builds the pattern of a sparse symmetric matrix and then accumulates weighted observation rows
// into it. Couplings are gathered between nodes, and Build expands them into compressed columns
// whose rows ascend, with every value zero. That ascending order is what both the binary search
// for a single element and the forward scan in AddSparseNormalRow rely on. The pattern never grows
// after Build, so all couplings must be declared before it.
void SetCoefficient(std::vector<RowEntry>& row, int column, double coefficient) {
  for (RowEntry& entry : row) {
    if (entry.column == column) {
      entry.coefficient = coefficient;
      return;
    }
  }
  row.push_back({column, coefficient});
}

namespace {

// Returns one boundary more than there are blocks, so the last entry is the total column count: 3
// blocks of 2 give 0, 2, 4, 6.
std::vector<int> UniformNodes(int blockCount, int blockSize) {
  std::vector<int> starts(static_cast<std::size_t>(blockCount) + 1);
  for (int k = 0; k <= blockCount; ++k) starts[k] = k * blockSize;
  return starts;
}

}  // namespace

// nodeStarts must hold at least the closing boundary, since the node count is its size less one.
// higher_ is sized from the member, not from the moved-from parameter, which works because
// nodeStarts_ is declared first.
SparsePatternBuilder::SparsePatternBuilder(std::vector<int> nodeStarts)
    : nodeStarts_(std::move(nodeStarts)), higher_(nodeStarts_.size() - 1) {}

SparsePatternBuilder::SparsePatternBuilder(int blockCount, int blockSize)
    : SparsePatternBuilder(UniformNodes(blockCount, blockSize)) {}

void SparsePatternBuilder::Couple(std::span<const int> nodes) {
  for (int a : nodes) {
    if (a < 0 || a >= static_cast<int>(higher_.size())) throw std::out_of_range("sparse pattern: no such node");
    // A pair is kept once, under its lower node. Listing 4, 1, 4 stores 4 twice under node 1;
    // Build removes the repeat.
    for (int b : nodes)
      if (b < a) higher_[b].push_back(a);
  }
}

SparseNormals SparsePatternBuilder::Build() {
  SparseNormals normals;
  const int nodes = static_cast<int>(higher_.size());
  const int n = nodeStarts_.back();
  normals.columnStarts.reserve(static_cast<std::size_t>(n) + 1);
  normals.columnStarts.push_back(0);
  for (int node = 0; node < nodes; ++node) {
    std::vector<int>& higher = higher_[node];
    std::sort(higher.begin(), higher.end());
    higher.erase(std::unique(higher.begin(), higher.end()), higher.end());
    // With nodeStarts 0, 2, 3 and both nodes coupled, the columns receive rows 0 1 2, then 1 2,
    // then 2, and columnStarts becomes 0, 3, 5, 6.
    for (int column = nodeStarts_[node]; column < nodeStarts_[node + 1]; ++column) {
      // The node's own columns from this one down, then the nodes below it.
      for (int row = column; row < nodeStarts_[node + 1]; ++row) normals.rows.push_back(row);
      for (int other : higher)
        for (int row = nodeStarts_[other]; row < nodeStarts_[other + 1]; ++row) normals.rows.push_back(row);
      normals.columnStarts.push_back(static_cast<int>(normals.rows.size()));
    }
    // Swapping with an empty vector releases the memory at once, which clear would not. It also
    // consumes the couplings: a second Build would yield only the nodes' own blocks.
    std::vector<int>().swap(higher);
  }
  normals.values.assign(normals.rows.size(), 0.0);
  return normals;
}

int SparseUnknownCount(const SparseNormals& normals) {
  return normals.columnStarts.empty() ? 0 : static_cast<int>(normals.columnStarts.size()) - 1;
}

std::size_t SparseElementIndex(const SparseNormals& normals, int i, int j) {
  const int row = std::max(i, j);
  const int column = std::min(i, j);
  if (column < 0 || row >= SparseUnknownCount(normals)) throw std::out_of_range("sparse normals: no such unknown");
  const auto begin = normals.rows.begin() + normals.columnStarts[column];
  const auto end = normals.rows.begin() + normals.columnStarts[column + 1];
  const auto it = std::lower_bound(begin, end, row);
  if (it == end || *it != row) throw std::out_of_range("sparse normals: element outside the pattern");
  return static_cast<std::size_t>(it - normals.rows.begin());
}

bool AddSparseNormalRow(SparseNormals& normals, std::span<double> rhs, std::span<const RowEntry> row,
                        double weight, double constantTerm) {
  // The entries by column, so that the rows each column needs are met in
  // one pass down it.
  constexpr std::size_t kShortRow = 32;
  RowEntry shortRow[kShortRow];
  std::vector<RowEntry> longRow;
  RowEntry* sorted = shortRow;
  if (row.size() > kShortRow) {
    longRow.resize(row.size());
    sorted = longRow.data();
  }
  std::copy(row.begin(), row.end(), sorted);
  const std::size_t m = row.size();
  std::sort(sorted, sorted + m, [](const RowEntry& a, const RowEntry& b) { return a.column < b.column; });

  // Where each product goes, found before anything is added, so that a row
  // the pattern does not hold changes nothing.
  constexpr std::size_t kShortPlaces = kShortRow * (kShortRow + 1) / 2;
  std::size_t shortPlaces[kShortPlaces];
  std::vector<std::size_t> longPlaces;
  std::size_t* places = shortPlaces;
  if (m * (m + 1) / 2 > kShortPlaces) {
    longPlaces.resize(m * (m + 1) / 2);
    places = longPlaces.data();
  }
  std::size_t count = 0;
  for (std::size_t b = 0; b < m; ++b) {
    if (sorted[b].column < 0 || sorted[b].column >= SparseUnknownCount(normals)) return false;
    // p is not reset between entries: sorted columns and stored rows both ascend, so each search
    // resumes where the last one stopped.
    int p = normals.columnStarts[sorted[b].column];
    const int end = normals.columnStarts[sorted[b].column + 1];
    for (std::size_t a = b; a < m; ++a) {
      while (p < end && normals.rows[p] != sorted[a].column) ++p;
      if (p == end) return false;
      places[count++] = static_cast<std::size_t>(p);
    }
  }

  // The second pass repeats the loop order of the first, so count pairs each product with the
  // place found for it.
  count = 0;
  for (std::size_t b = 0; b < m; ++b) {
    const RowEntry& rj = sorted[b];
    rhs[rj.column] += weight * rj.coefficient * constantTerm;
    // The product in the order of the packed storage: row i, then column j ≤ i.
    for (std::size_t a = b; a < m; ++a) normals.values[places[count++]] += weight * sorted[a].coefficient * rj.coefficient;
  }
  return true;
}

}  // namespace varo
