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
    : blockCount_(blockCount), blockSize_(blockSize) {
  for (int b = 0; b < blockCount; ++b) pairs_.emplace_back(b, b);
}

void SparsePatternBuilder::Couple(std::span<const int> blocks) {
  for (int a : blocks) {
    assert(a >= 0 && a < blockCount_);
    for (int b : blocks)
      if (b < a) pairs_.emplace_back(a, b);
  }
}

SparseNormals SparsePatternBuilder::Build() {
  // By lower block, then higher block: the blocks below the diagonal in each
  // block column, ascending.
  std::sort(pairs_.begin(), pairs_.end(), [](const auto& p, const auto& q) {
    return p.second != q.second ? p.second < q.second : p.first < q.first;
  });
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());

  SparseNormals normals;
  const int n = blockCount_ * blockSize_;
  normals.columnStarts.reserve(static_cast<std::size_t>(n) + 1);
  normals.columnStarts.push_back(0);
  std::size_t first = 0;  // first pair of the current block column
  for (int block = 0; block < blockCount_; ++block) {
    std::size_t last = first;
    while (last < pairs_.size() && pairs_[last].second == block) ++last;
    for (int k = 0; k < blockSize_; ++k) {
      const int column = block * blockSize_ + k;
      // The diagonal block from this column down, then the blocks below it.
      for (int row = column; row < (block + 1) * blockSize_; ++row) normals.rows.push_back(row);
      for (std::size_t p = first; p < last; ++p) {
        if (pairs_[p].first == block) continue;
        for (int r = 0; r < blockSize_; ++r) normals.rows.push_back(pairs_[p].first * blockSize_ + r);
      }
      normals.columnStarts.push_back(static_cast<int>(normals.rows.size()));
    }
    first = last;
  }
  normals.values.assign(normals.rows.size(), 0.0);
  pairs_.clear();
  pairs_.shrink_to_fit();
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
  for (const RowEntry& ri : row) {
    rhs[ri.column] += weight * ri.coefficient * constantTerm;
    for (const RowEntry& rj : row) {
      if (rj.column > ri.column) continue;
      // The product in the order of the packed storage: row i, then column j ≤ i.
      normals.values[SparseElementIndex(normals, ri.column, rj.column)] += weight * ri.coefficient * rj.coefficient;
    }
  }
}

}  // namespace varo
