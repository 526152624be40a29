/*
 * Builds the lower triangle of the symmetric normal equations column by column and adds
 * observation rows into it. Couple gathers which blocks meet, Build turns that into ascending row
 * lists with zero values, and AddSparseNormalRow then changes values only, so every pair has to be
 * coupled before Build. Stored rows and columns count from 0, while RowEntry and the arguments of
 * SparseElementIndex count from 1.
 */
#include "adjust/sparse_normals.h"

#include <algorithm>
#include <cassert>

namespace varo {

void SetCoefficient(std::vector<RowEntry>& row, int column, double coefficient) {
  for (RowEntry& entry : row) {
    if (entry.column == column) {
      entry.coefficient = coefficient;
      return;
    }
  }
  row.push_back({column, coefficient});
}

SparsePatternBuilder::SparsePatternBuilder(int blockCount, int blockSize)
    : blockCount_(blockCount), blockSize_(blockSize), higher_(static_cast<std::size_t>(blockCount)) {}

// Each pair is kept once, under its lower block: {2, 0, 2} puts 2 twice into higher_[0], and Build
// drops the repeat. A block paired with itself is skipped because Build writes the diagonal blocks
// anyway.
void SparsePatternBuilder::Couple(std::span<const int> blocks) {
  for (int a : blocks) {
    assert(a >= 0 && a < blockCount_);
    for (int b : blocks)
      if (b < a) higher_[b].push_back(a);
  }
}

SparseNormals SparsePatternBuilder::Build() {
  SparseNormals normals;
  const int n = blockCount_ * blockSize_;
  normals.columnStarts.reserve(static_cast<std::size_t>(n) + 1);
  normals.columnStarts.push_back(0);
  for (int block = 0; block < blockCount_; ++block) {
    std::vector<int>& higher = higher_[block];
    // Ascending blocks give ascending rows within a column, which the binary search of
    // SparseElementIndex and the forward scan of AddSparseNormalRow rely on.
    std::sort(higher.begin(), higher.end());
    higher.erase(std::unique(higher.begin(), higher.end()), higher.end());
    for (int k = 0; k < blockSize_; ++k) {
      const int column = block * blockSize_ + k;
      // The diagonal block from this column down, then the blocks below it.
      for (int row = column; row < (block + 1) * blockSize_; ++row) normals.rows.push_back(row);
      // With blockSize_ 2 and block 0 coupled to block 2, column 0 gets rows 0, 1, 4, 5 and column
      // 1 gets rows 1, 4, 5.
      for (int other : higher)
        for (int r = 0; r < blockSize_; ++r) normals.rows.push_back(other * blockSize_ + r);
      normals.columnStarts.push_back(static_cast<int>(normals.rows.size()));
    }
    // The swap releases the list's memory while the pattern grows, so a second Build would find
    // only the diagonal blocks.
    std::vector<int>().swap(higher);
  }
  normals.values.assign(normals.rows.size(), 0.0);
  return normals;
}

int SparseUnknownCount(const SparseNormals& normals) {
  return normals.columnStarts.empty() ? 0 : static_cast<int>(normals.columnStarts.size()) - 1;
}

std::size_t SparseElementIndex(const SparseNormals& normals, int i, int j) {
  const int row = std::max(i, j) - 1;
  const int column = std::min(i, j) - 1;
  const auto begin = normals.rows.begin() + normals.columnStarts[column];
  const auto end = normals.rows.begin() + normals.columnStarts[column + 1];
  const auto it = std::lower_bound(begin, end, row);
  assert(it != end && *it == row);
  return static_cast<std::size_t>(it - normals.rows.begin());
}

void AddSparseNormalRow(SparseNormals& normals, std::span<double> rhs, std::span<const RowEntry> row,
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

  for (std::size_t b = 0; b < m; ++b) {
    const RowEntry& rj = sorted[b];
    rhs[rj.column] += weight * rj.coefficient * constantTerm;
    // p carries on from one a to the next: row entries and stored rows both ascend, so a match is
    // never behind it.
    int p = normals.columnStarts[rj.column - 1];
    const int end = normals.columnStarts[rj.column];
    for (std::size_t a = b; a < m; ++a) {
      const RowEntry& ri = sorted[a];
      while (p < end && normals.rows[p] != ri.column - 1) ++p;
      assert(p < end);  // the pattern holds every pair of the row
      if (p == end) return;
      // The product in the order of the packed storage: row i, then column j ≤ i.
      normals.values[p] += weight * ri.coefficient * rj.coefficient;
    }
  }
}

}  // namespace varo
