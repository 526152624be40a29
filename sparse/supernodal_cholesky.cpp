// SPDX-License-Identifier: Apache-2.0
#include "sparse/supernodal_cholesky.h"

#include <Eigen/Core>
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <functional>
#include <memory>
#include <utility>

#include "sparse/dense_kernels.h"
#include "sparse/packed_solver.h"
#include "sparse/thread_runs.h"

namespace varo {

namespace {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>;
using Vector = Eigen::Matrix<double, Eigen::Dynamic, 1>;
using MatrixMap = Eigen::Map<Matrix>;
using ConstMatrixMap = Eigen::Map<const Matrix>;

// A subtree whose work exceeds a thread's fair share by more than this
// share is split further.
constexpr double kBalanceTolerance = 0.05;
// Below this much work (multiply-adds) one thread does everything.
constexpr double kParallelWorkFloor = 2e7;

// What one thread needs for itself.
struct Scratch {
  explicit Scratch(int n) : relative(static_cast<std::size_t>(n), 0) {}
  std::vector<int> relative;  // position within the current front, by matrix position
  std::vector<double> trailing;  // the current front's rows below its own columns, square
};

// Multiply-adds of a front with nc columns and f rows.
double FrontWork(double nc, double f) {
  const double nb = f - nc;
  return nc * nc * nc / 3 + nc * nc * nb + nb * nb * nc;
}

SupernodalCholesky::Schedule PlanSchedule(const EliminationStructure& e, int threads) {
  const int supernodes = e.SupernodeCount();
  std::vector<double> work(static_cast<std::size_t>(supernodes), 0.0);
  std::vector<std::vector<int>> children(static_cast<std::size_t>(supernodes));
  std::vector<int> candidates;
  for (int s = 0; s < supernodes; ++s) {
    work[s] += FrontWork(e.ColumnCount(s), e.FrontSize(s));
    if (e.parent[s] == -1) {
      candidates.push_back(s);
    } else {
      work[e.parent[s]] += work[s];
      children[e.parent[s]].push_back(s);
    }
  }
  SupernodalCholesky::Schedule schedule;
  double total = 0.0;
  for (int s : candidates) total += work[s];
  if (threads == 1 || total < kParallelWorkFloor) {
    schedule.subtreeRoots.push_back(candidates);
    return schedule;
  }
  schedule.subtreeRoots.resize(static_cast<std::size_t>(threads));
  // Split the largest subtree into its root, done alone, and its children,
  // until no subtree is much more than a thread's share.
  for (;;) {
    const auto largest = std::max_element(candidates.begin(), candidates.end(),
                                          [&](int a, int b) { return work[a] < work[b]; });
    double remaining = 0.0;
    for (int s : candidates) remaining += work[s];
    const int root = *largest;
    if (work[root] <= remaining / threads * (1 + kBalanceTolerance) || children[root].empty()) break;
    candidates.erase(largest);
    schedule.top.push_back(root);
    candidates.insert(candidates.end(), children[root].begin(), children[root].end());
  }
  // The largest first, each to the thread with the least so far.
  std::sort(candidates.begin(), candidates.end(), [&](int a, int b) { return work[a] > work[b]; });
  std::vector<double> load(static_cast<std::size_t>(threads), 0.0);
  for (int s : candidates) {
    const auto least = std::min_element(load.begin(), load.end()) - load.begin();
    load[least] += work[s];
    schedule.subtreeRoots[least].push_back(s);
  }
  std::sort(schedule.top.begin(), schedule.top.end());
  return schedule;
}

}  // namespace

SupernodalCholesky::SupernodalCholesky(EliminationStructure structure, int threads) : e_(std::move(structure)) {
  const int supernodes = e_.SupernodeCount();
  subtreeSize_.assign(static_cast<std::size_t>(supernodes), 1);
  for (int s = 0; s < supernodes; ++s)
    if (e_.parent[s] != -1) subtreeSize_[e_.parent[s]] += subtreeSize_[s];
  schedule_ = PlanSchedule(e_, std::max(threads, 1));
  blockStarts_.resize(static_cast<std::size_t>(supernodes) + 1);
  blockStarts_[0] = 0;
  for (int s = 0; s < supernodes; ++s)
    blockStarts_[s + 1] = blockStarts_[s] + static_cast<std::size_t>(e_.FrontSize(s)) * e_.ColumnCount(s);
}

bool SupernodalCholesky::Factorise(std::span<const double> values, const StopAsked& stop) {
  const int n = e_.Size();
  const int supernodes = e_.SupernodeCount();
  // Every block is cleared and assembled by the thread that reduces its
  // supernode, so the memory is taken unset, once for all factorisations:
  // zeroing it here would touch the largest thing a large network's
  // adjustment holds an extra time, on one thread.
  if (!blocks_) blocks_ = std::make_unique_for_overwrite<double[]>(blockStarts_.back());

  std::vector<double> diagonalBefore(static_cast<std::size_t>(n), 0.0);
  for (int k = 0; k < n; ++k) {
    const int p = e_.matrixStarts[k];
    if (p < e_.matrixStarts[k + 1] && e_.matrixRows[p] == k) diagonalBefore[k] = values[e_.source[p]];
  }
  std::vector<std::vector<int>> children(static_cast<std::size_t>(supernodes));
  for (int s = 0; s < supernodes; ++s)
    if (e_.parent[s] != -1) children[e_.parent[s]].push_back(s);
  // What each front passes to its parent, freed when the parent took it:
  // the lower triangle of its update matrix, column by column, which is all
  // the parent reads.
  // Taken unset: every element is written before the parent reads it.
  std::vector<std::unique_ptr<double[]>> updates(static_cast<std::size_t>(supernodes));
  const dense::Kernels& kernels = dense::KernelsForThisProcessor();

  auto factorOne = [&](int s, Scratch& scratch) {
    const int first = e_.firstColumn[s];
    const int nc = e_.ColumnCount(s);
    const int f = e_.FrontSize(s);
    const int nb = f - nc;
    const int* rows = e_.rows.data() + e_.rowStarts[s];
    for (int a = 0; a < f; ++a) scratch.relative[rows[a]] = a;
    // The front is assembled where it is reduced: its own columns in the
    // supernode's block of the factor, the trailing rows × rows apart, so a
    // thread holds at most the largest trailing block besides the factor.
    // Each element gets the same sums in the same order as in a whole front.
    MatrixMap block(Block(s), f, nc);
    block.setZero();
    if (scratch.trailing.size() < static_cast<std::size_t>(nb) * nb)
      scratch.trailing.resize(static_cast<std::size_t>(nb) * nb);
    MatrixMap trailing(scratch.trailing.data(), nb, nb);
    // Only the lower triangle of the trailing block is ever read or written.
    for (int column = 0; column < nb; ++column) trailing.col(column).tail(nb - column).setZero();

    for (int c = first; c < first + nc; ++c) {
      for (int p = e_.matrixStarts[c]; p < e_.matrixStarts[c + 1]; ++p)
        block(scratch.relative[e_.matrixRows[p]], c - first) += values[e_.source[p]];
    }
    for (int child : children[s]) {
      const double* update = updates[child].get();
      const int* childRows = e_.rows.data() + e_.rowStarts[child] + e_.ColumnCount(child);
      const int m = e_.FrontSize(child) - e_.ColumnCount(child);
      for (int b = 0; b < m; ++b) {
        const int column = scratch.relative[childRows[b]];
        if (column < nc) {
          for (int a = b; a < m; ++a) block(scratch.relative[childRows[a]], column) += *update++;
        } else {
          for (int a = b; a < m; ++a) trailing(scratch.relative[childRows[a]] - nc, column - nc) += *update++;
        }
      }
      updates[child].reset();
    }

    if (!kernels.factorFront(block.data(), f, nc, trailing.data())) return false;
    for (int i = 0; i < nc; ++i) {
      const double pivot = block(i, i) * block(i, i);
      if (!(pivot > kRelativePivotFloor * diagonalBefore[first + i])) return false;
    }
    if (nb > 0) {
      updates[s] = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(nb) * (nb + 1) / 2);
      double* packed = updates[s].get();
      for (int b = 0; b < nb; ++b) {
        const double* column = &trailing(b, b);
        packed = std::copy(column, column + (nb - b), packed);
      }
    }
    block.topRows(nc).triangularView<Eigen::StrictlyUpper>().setZero();
    return true;
  };

  const int threads = static_cast<int>(schedule_.subtreeRoots.size());
  std::vector<char> failed(static_cast<std::size_t>(threads), 0);
  RunThreads(threads, [&](int t) {
    Scratch scratch(n);
    for (int root : schedule_.subtreeRoots[t]) {
      for (int s = SubtreeFirst(root); s <= root; ++s) {
        if ((stop && stop()) || !factorOne(s, scratch)) {
          failed[t] = 1;
          return;
        }
      }
    }
  });
  if (std::any_of(failed.begin(), failed.end(), [](char f) { return f != 0; })) return false;
  Scratch scratch(n);
  for (int s : schedule_.top)
    if ((stop && stop()) || !factorOne(s, scratch)) return false;
  return true;
}

void SupernodalCholesky::Solve(std::span<double> x) const {
  const int n = e_.Size();
  Vector y(n);
  for (int k = 0; k < n; ++k) y[k] = x[e_.order[k]];
  Vector gathered;
  for (int s = 0; s < e_.SupernodeCount(); ++s) {
    const int nc = e_.ColumnCount(s);
    const int nb = e_.FrontSize(s) - nc;
    const ConstMatrixMap block(Block(s), e_.FrontSize(s), nc);
    auto own = y.segment(e_.firstColumn[s], nc);
    block.topRows(nc).triangularView<Eigen::Lower>().solveInPlace(own);
    if (nb == 0) continue;
    gathered.noalias() = block.bottomRows(nb) * own;
    const int* below = e_.rows.data() + e_.rowStarts[s] + nc;
    for (int a = 0; a < nb; ++a) y[below[a]] -= gathered[a];
  }
  for (int s = e_.SupernodeCount() - 1; s >= 0; --s) {
    const int nc = e_.ColumnCount(s);
    const int nb = e_.FrontSize(s) - nc;
    const ConstMatrixMap block(Block(s), e_.FrontSize(s), nc);
    auto own = y.segment(e_.firstColumn[s], nc);
    if (nb > 0) {
      gathered.resize(nb);
      const int* below = e_.rows.data() + e_.rowStarts[s] + nc;
      for (int a = 0; a < nb; ++a) gathered[a] = y[below[a]];
      own.noalias() -= block.bottomRows(nb).transpose() * gathered;
    }
    block.topRows(nc).triangularView<Eigen::Lower>().transpose().solveInPlace(own);
  }
  for (int k = 0; k < n; ++k) x[e_.order[k]] = y[k];
}

void SupernodalCholesky::InvertSelected(const StopAsked& stop) {
  const int n = e_.Size();
  const int supernodes = e_.SupernodeCount();
  std::vector<std::atomic<int>> childrenLeft(static_cast<std::size_t>(supernodes));
  for (auto& left : childrenLeft) left.store(0, std::memory_order_relaxed);
  for (int s = 0; s < supernodes; ++s)
    if (e_.parent[s] != -1) childrenLeft[e_.parent[s]].fetch_add(1, std::memory_order_relaxed);
  // Z among the rows below each supernode, kept until its children took theirs.
  std::vector<Matrix> belowInverse(static_cast<std::size_t>(supernodes));
  const dense::Kernels& kernels = dense::KernelsForThisProcessor();

  auto invertOne = [&](int s, Scratch& scratch) {
    const int nc = e_.ColumnCount(s);
    const int f = e_.FrontSize(s);
    const int nb = f - nc;
    MatrixMap block(Block(s), f, nc);

    // Z among the rows below s, from the parent's front: its own block holds
    // Z for its columns (both triangles of the diagonal block), and
    // belowInverse the rest. The lower triangle is enough.
    Matrix zBelow(nb, nb);
    if (nb > 0) {
      const int p = e_.parent[s];
      const int parentColumns = e_.ColumnCount(p);
      const int* parentRows = e_.rows.data() + e_.rowStarts[p];
      for (int a = 0; a < e_.FrontSize(p); ++a) scratch.relative[parentRows[a]] = a;
      const ConstMatrixMap parentBlock(Block(p), e_.FrontSize(p), parentColumns);
      const Matrix& parentBelow = belowInverse[p];
      const int* below = e_.rows.data() + e_.rowStarts[s] + nc;
      for (int b = 0; b < nb; ++b) {
        const int j = scratch.relative[below[b]];
        if (j < parentColumns) {
          for (int a = b; a < nb; ++a) zBelow(a, b) = parentBlock(scratch.relative[below[a]], j);
        } else {
          for (int a = b; a < nb; ++a)
            zBelow(a, b) = parentBelow(scratch.relative[below[a]] - parentColumns, j - parentColumns);
        }
      }
      // The last child to take its share releases the parent's.
      if (childrenLeft[p].fetch_sub(1, std::memory_order_acq_rel) == 1) belowInverse[p] = Matrix();
    }

    kernels.invertFront(block.data(), f, nc, zBelow.data());
    if (childrenLeft[s].load(std::memory_order_acquire) > 0) belowInverse[s] = std::move(zBelow);
  };

  Scratch scratch(n);
  for (auto it = schedule_.top.rbegin(); it != schedule_.top.rend(); ++it) {
    if (stop && stop()) return;
    invertOne(*it, scratch);
  }
  const int threads = static_cast<int>(schedule_.subtreeRoots.size());
  RunThreads(threads, [&](int t) {
    Scratch own(n);
    for (int root : schedule_.subtreeRoots[t])
      for (int s = root; s >= SubtreeFirst(root); --s) {
        if (stop && stop()) return;
        invertOne(s, own);
      }
  });
}

double SupernodalCholesky::InverseElement(int i, int j) const {
  const int a = std::max(e_.position[i], e_.position[j]);
  const int b = std::min(e_.position[i], e_.position[j]);
  const int s = e_.supernodeOf[b];
  const int first = e_.firstColumn[s];
  const int nc = e_.ColumnCount(s);
  int row = a - first;
  if (row >= nc) {
    const int* begin = e_.rows.data() + e_.rowStarts[s] + nc;
    const int* end = e_.rows.data() + e_.rowStarts[s + 1];
    const int* it = std::lower_bound(begin, end, a);
    if (it == end || *it != a) throw std::out_of_range("factor: element outside the selected inverse");
    row = nc + static_cast<int>(it - begin);
  }
  return Block(s)[static_cast<std::size_t>(b - first) * e_.FrontSize(s) + row];
}

void SupernodalCholesky::PutInverseOnMatrixPattern(std::span<double> values) const {
  const int n = e_.Size();
  if (values.size() != e_.source.size()) throw std::invalid_argument("factor: values of another pattern");
  const int threads = ThreadsUsed();
  // Consecutive runs of positions, one per thread: each element is written
  // by one of them, whichever it is.
  RunThreads(threads, [&](int t) {
    const auto [first, end] = PartOfRange(n, t, threads);
    for (int c = first; c < end; ++c) {
      const int s = e_.supernodeOf[c];
      const int f = e_.FrontSize(s);
      // Front rows ascend, its own positions first; so do the column's rows,
      // all at or below c.
      const int* frontRows = e_.rows.data() + e_.rowStarts[s];
      const double* column = Block(s) + static_cast<std::size_t>(c - e_.firstColumn[s]) * f;
      int r = 0;
      for (int p = e_.matrixStarts[c]; p < e_.matrixStarts[c + 1]; ++p) {
        const int row = e_.matrixRows[p];
        while (r < f && frontRows[r] < row) ++r;
        if (r == f || frontRows[r] != row) throw std::out_of_range("factor: element outside the selected inverse");
        values[e_.source[p]] = column[r];
      }
    }
  });
}

}  // namespace varo
