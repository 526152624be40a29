// SPDX-License-Identifier: Apache-2.0
#include "sparse/elimination_structure.h"

#include <algorithm>
#include <stdexcept>
#include <cstddef>
#include <utility>

#include "sparse/sparse_normals.h"
#include "sparse/thread_runs.h"

namespace varo {

namespace {

// Relaxed supernodes: up to this many columns always merge; up to the
// next limits when the share of explicit zeros stays below the given one.
constexpr int kAlwaysMergedColumns = 8;
constexpr int kSmallColumns = 16;
constexpr double kSmallZeros = 0.8;
constexpr int kMediumColumns = 48;
constexpr double kMediumZeros = 0.1;
constexpr double kLargeZeros = 0.05;
// From this many columns the column counts are shared among threads.
constexpr int kCountedOnThreadsFrom = 20000;

struct PermutedPattern {
  std::vector<int> starts;
  std::vector<int> rows;
  std::vector<int> source;
};

// The lower triangle of P·N·Pᵀ for position[original] = new index, rows
// ascending in each column: the elements are bucketed by their new row, then
// dealt out to their new columns row by row, which leaves every column
// sorted without a sort.
PermutedPattern Permute(const SparseNormals& normals, const std::vector<int>& position) {
  const int n = static_cast<int>(position.size());
  const std::size_t stored = normals.rows.size();
  std::vector<int> rowStarts(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int> columnStarts(static_cast<std::size_t>(n) + 1, 0);
  for (int column = 0; column < n; ++column) {
    for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; ++p) {
      const int a = position[normals.rows[p]];
      const int b = position[column];
      ++rowStarts[std::max(a, b) + 1];
      ++columnStarts[std::min(a, b) + 1];
    }
  }
  for (int k = 0; k < n; ++k) {
    rowStarts[k + 1] += rowStarts[k];
    columnStarts[k + 1] += columnStarts[k];
  }
  std::vector<int> byRowColumn(stored);
  std::vector<int> byRowSource(stored);
  std::vector<int> next(rowStarts.begin(), rowStarts.end() - 1);
  for (int column = 0; column < n; ++column) {
    for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; ++p) {
      const int a = position[normals.rows[p]];
      const int b = position[column];
      const int at = next[std::max(a, b)]++;
      byRowColumn[at] = std::min(a, b);
      byRowSource[at] = p;
    }
  }
  PermutedPattern permuted;
  permuted.rows.resize(stored);
  permuted.source.resize(stored);
  next.assign(columnStarts.begin(), columnStarts.end() - 1);
  for (int row = 0; row < n; ++row) {
    for (int q = rowStarts[row]; q < rowStarts[row + 1]; ++q) {
      const int at = next[byRowColumn[q]]++;
      permuted.rows[at] = row;
      permuted.source[at] = byRowSource[q];
    }
  }
  permuted.starts = std::move(columnStarts);
  return permuted;
}

// For each column k, the columns i < k with an element in row k: the upper
// triangle by columns.
void UpperPattern(const PermutedPattern& lower, int n, std::vector<int>& starts, std::vector<int>& columns) {
  starts.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int c = 0; c < n; ++c)
    for (int p = lower.starts[c]; p < lower.starts[c + 1]; ++p)
      if (lower.rows[p] > c) ++starts[lower.rows[p] + 1];
  for (int k = 0; k < n; ++k) starts[k + 1] += starts[k];
  columns.resize(static_cast<std::size_t>(starts[n]));
  std::vector<int> next(starts.begin(), starts.end() - 1);
  for (int c = 0; c < n; ++c)
    for (int p = lower.starts[c]; p < lower.starts[c + 1]; ++p)
      if (lower.rows[p] > c) columns[next[lower.rows[p]]++] = c;
}

// Liu's algorithm with path compression.
std::vector<int> EliminationTree(int n, const std::vector<int>& upperStarts, const std::vector<int>& upperColumns) {
  std::vector<int> parent(static_cast<std::size_t>(n), -1);
  std::vector<int> ancestor(static_cast<std::size_t>(n), -1);
  for (int k = 0; k < n; ++k) {
    for (int p = upperStarts[k]; p < upperStarts[k + 1]; ++p) {
      int i = upperColumns[p];
      while (i != -1 && i < k) {
        const int next = ancestor[i];
        ancestor[i] = k;
        if (next == -1) parent[i] = k;
        i = next;
      }
    }
  }
  return parent;
}

// The nodes of the forest in postorder, by an explicit stack.
std::vector<int> Postorder(const std::vector<int>& parent) {
  const int n = static_cast<int>(parent.size());
  std::vector<int> firstChild(static_cast<std::size_t>(n), -1);
  std::vector<int> nextSibling(static_cast<std::size_t>(n), -1);
  // Children listed in ascending order, so that the postorder keeps the
  // given order where the tree leaves it free.
  for (int k = n - 1; k >= 0; --k) {
    if (parent[k] == -1) continue;
    nextSibling[k] = firstChild[parent[k]];
    firstChild[parent[k]] = k;
  }
  std::vector<int> post;
  post.reserve(static_cast<std::size_t>(n));
  std::vector<int> stack;
  for (int root = 0; root < n; ++root) {
    if (parent[root] != -1) continue;
    stack.push_back(root);
    while (!stack.empty()) {
      const int node = stack.back();
      const int child = firstChild[node];
      if (child != -1) {
        firstChild[node] = nextSibling[child];  // each child is descended into once
        stack.push_back(child);
      } else {
        post.push_back(node);
        stack.pop_back();
      }
    }
  }
  return post;
}

// Number of non-zeros of each factor column, the diagonal included: the
// row subtrees of the elimination tree. The walk is as long as the factor
// has elements, so a large one is shared among threads, each taking every
// threads-th row and counting apart; the counts are whole numbers, summed.
std::vector<int> ColumnCounts(int n, const std::vector<int>& parent, const std::vector<int>& upperStarts,
                              const std::vector<int>& upperColumns) {
  const int threads = n >= kCountedOnThreadsFrom ? WorkThreads() : 1;
  std::vector<std::vector<int>> counts(static_cast<std::size_t>(threads));
  RunThreads(threads, [&](int t) {
    std::vector<int>& count = counts[static_cast<std::size_t>(t)];
    count.assign(static_cast<std::size_t>(n), t == 0 ? 1 : 0);
    std::vector<int> mark(static_cast<std::size_t>(n), -1);
    for (int k = t; k < n; k += threads) {
      mark[k] = k;
      for (int p = upperStarts[k]; p < upperStarts[k + 1]; ++p) {
        for (int i = upperColumns[p]; mark[i] != k; i = parent[i]) {
          ++count[i];
          mark[i] = k;
        }
      }
    }
  });
  for (int t = 1; t < threads; ++t)
    for (int i = 0; i < n; ++i) counts[0][i] += counts[static_cast<std::size_t>(t)][i];
  return std::move(counts[0]);
}

}  // namespace

EliminationStructure AnalyseElimination(const SparseNormals& normals, std::span<const int> order) {
  const int n = SparseUnknownCount(normals);
  if (static_cast<int>(order.size()) != n) throw std::invalid_argument("elimination order: not one entry per column");
  EliminationStructure e;

  // The given order, then its postorder, which has the same fill and makes
  // every subtree a run of consecutive positions.
  std::vector<int> position(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) position[order[k]] = k;
  std::vector<int> upperStarts;
  std::vector<int> upperColumns;
  // The tree of the postorder is the given order's tree renumbered: a
  // postorder changes the numbers of the columns, not who eliminates into whom.
  std::vector<int> parent(static_cast<std::size_t>(n), -1);
  {
    const PermutedPattern given = Permute(normals, position);
    UpperPattern(given, n, upperStarts, upperColumns);
    const std::vector<int> givenParent = EliminationTree(n, upperStarts, upperColumns);
    const std::vector<int> post = Postorder(givenParent);
    std::vector<int> renumbered(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) renumbered[post[k]] = k;
    e.order.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      e.order[k] = order[post[k]];
      const int up = givenParent[post[k]];
      parent[k] = up == -1 ? -1 : renumbered[up];
    }
  }
  e.position.resize(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) e.position[e.order[k]] = k;
  PermutedPattern permuted = Permute(normals, e.position);
  UpperPattern(permuted, n, upperStarts, upperColumns);
  const std::vector<int> count = ColumnCounts(n, parent, upperStarts, upperColumns);

  // Fundamental supernodes: column k + 1 is the only child's parent and
  // column k's pattern is its own diagonal on top of column k + 1's.
  std::vector<int> children(static_cast<std::size_t>(n), 0);
  for (int k = 0; k < n; ++k)
    if (parent[k] != -1) ++children[parent[k]];
  std::vector<int> fundamentalFirst;
  for (int k = 0; k < n; ++k) {
    const bool continues = k > 0 && parent[k - 1] == k && children[k] == 1 && count[k - 1] == count[k] + 1;
    if (!continues) fundamentalFirst.push_back(k);
  }
  fundamentalFirst.push_back(n);

  // Relaxed supernodes: a run of fundamental supernodes merges into its
  // parent when the explicit zeros this adds are few for its size. Larger
  // dense blocks cost a little arithmetic on zeros and save much more in
  // the overhead of small ones.
  std::vector<int> fundamentalOf(static_cast<std::size_t>(n));
  const int fundamentals = static_cast<int>(fundamentalFirst.size()) - 1;
  for (int f = 0; f < fundamentals; ++f)
    for (int k = fundamentalFirst[f]; k < fundamentalFirst[f + 1]; ++k) fundamentalOf[k] = f;
  struct Group {
    int firstFundamental;
    int columns;
    double nonZeros;  // of the factor columns before merging
  };
  std::vector<Group> groups;
  for (int f = 0; f < fundamentals; ++f) {
    const int columns = fundamentalFirst[f + 1] - fundamentalFirst[f];
    const int front = count[fundamentalFirst[f]];
    const int rowsBelowRoot = front - columns;
    Group group{f, columns, static_cast<double>(columns) * front - 0.5 * columns * (columns - 1)};
    while (!groups.empty()) {
      const Group& child = groups.back();
      const int childRootLast = fundamentalFirst[group.firstFundamental] - 1;
      const int joins = parent[childRootLast] == -1 ? -1 : fundamentalOf[parent[childRootLast]];
      if (joins < group.firstFundamental || joins > f) break;
      const double merged = group.columns + child.columns;
      const double stored = merged * (merged + rowsBelowRoot) - 0.5 * merged * (merged - 1);
      const double zeros = (stored - group.nonZeros - child.nonZeros) / stored;
      const bool relax = merged <= kAlwaysMergedColumns || (merged <= kSmallColumns && zeros < kSmallZeros) ||
                         (merged <= kMediumColumns && zeros < kMediumZeros) || zeros < kLargeZeros;
      if (!relax) break;
      group = {child.firstFundamental, group.columns + child.columns, group.nonZeros + child.nonZeros};
      groups.pop_back();
    }
    groups.push_back(group);
  }
  const int supernodes = static_cast<int>(groups.size());
  e.supernodeOf.resize(static_cast<std::size_t>(n));
  for (int s = 0; s < supernodes; ++s) {
    const int first = fundamentalFirst[groups[s].firstFundamental];
    e.firstColumn.push_back(first);
    for (int k = first; k < first + groups[s].columns; ++k) e.supernodeOf[k] = s;
  }
  e.firstColumn.push_back(n);
  e.parent.assign(static_cast<std::size_t>(supernodes), -1);
  for (int s = 0; s < supernodes; ++s) {
    const int last = e.firstColumn[s + 1] - 1;
    if (parent[last] != -1) e.parent[s] = e.supernodeOf[parent[last]];
  }

  // Front rows, children before parents: the supernode's positions, then
  // the rows of its matrix columns and of its children's fronts below it.
  std::vector<std::vector<int>> childrenOf(static_cast<std::size_t>(supernodes));
  for (int s = 0; s < supernodes; ++s)
    if (e.parent[s] != -1) childrenOf[e.parent[s]].push_back(s);
  std::vector<int> mark(static_cast<std::size_t>(n), -1);
  std::vector<int> below;
  e.rowStarts.reserve(static_cast<std::size_t>(supernodes) + 1);
  e.rowStarts.push_back(0);
  for (int s = 0; s < supernodes; ++s) {
    const int first = e.firstColumn[s];
    const int end = e.firstColumn[s + 1];
    below.clear();
    auto add = [&](int row) {
      if (row >= end && mark[row] != s) {
        mark[row] = s;
        below.push_back(row);
      }
    };
    for (int c = first; c < end; ++c)
      for (int p = permuted.starts[c]; p < permuted.starts[c + 1]; ++p) add(permuted.rows[p]);
    for (int child : childrenOf[s])
      for (int p = e.rowStarts[child]; p < e.rowStarts[child + 1]; ++p) add(e.rows[p]);
    std::sort(below.begin(), below.end());
    for (int c = first; c < end; ++c) e.rows.push_back(c);
    e.rows.insert(e.rows.end(), below.begin(), below.end());
    e.rowStarts.push_back(static_cast<int>(e.rows.size()));
  }

  e.matrixStarts = std::move(permuted.starts);
  e.matrixRows = std::move(permuted.rows);
  e.source = std::move(permuted.source);
  return e;
}

}  // namespace varo
