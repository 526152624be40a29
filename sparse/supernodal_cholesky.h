// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sparse Cholesky factor P·N·Pᵀ = L·Lᵀ of a symmetric positive definite
// matrix — LDLᵀ with D = diag(L)² folded into L — computed by the
// multifrontal method: each supernode's front is assembled from the matrix
// and its children's updates and reduced as a dense block. The selected
// inversion replaces the factor by the elements of Z = N⁻¹ on the factor's
// own pattern, supernode by supernode from the root (Takahashi's
// recurrences in block form); Z is never formed whole.
//
// Disjoint subtrees of the elimination tree share no data until their
// common ancestors, so they are worked on by several threads; the
// ancestors follow (factorisation) or precede (inversion) on one thread.
// The arithmetic of each supernode is the same whatever thread runs it.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "sparse/elimination_structure.h"

namespace varo {

// Asked between supernodes, from whichever thread works on them, whether to
// stop: the work then ends early and leaves nothing of use. Empty: never.
using StopAsked = std::function<bool()>;

class SupernodalCholesky {
 public:
  // threads: at most this many work at once (1 = all on the caller's thread).
  SupernodalCholesky(EliminationStructure structure, int threads);

  // Factorises the matrix whose values (in the layout analysed) are given.
  // False when a pivot, D = L(k, k)², is not positive relative to the
  // diagonal element of N before the reduction, or when stop said so (it
  // says so again to a caller who asks); the factor is then useless.
  bool Factorise(std::span<const double> values, const StopAsked& stop = {});

  // Solves N·x = b in place; b and x by original column from 0.
  void Solve(std::span<double> x) const;

  // Replaces the factor by the elements of Z = N⁻¹ on its pattern; when
  // stop says so, ends early and leaves neither.
  void InvertSelected(const StopAsked& stop = {});

  // Z(i, j) after InvertSelected, original columns from 0, either triangle.
  // (i, j) must lie in one front; every element of N does.
  double InverseElement(int i, int j) const;

  // After InvertSelected: Z on the pattern of the matrix analysed, each
  // element where the matrix's values hold it (the values InverseElement
  // gives, read by one pass down each column, on the threads).
  void PutInverseOnMatrixPattern(std::span<double> values) const;

  // Lets go of the factor's (or Z's) memory and keeps the analysis: the
  // next Factorise takes it anew.
  void ReleaseValues() { blocks_.reset(); }

  // Threads the work is shared among: fewer than asked when there is too
  // little work to share.
  int ThreadsUsed() const { return static_cast<int>(schedule_.subtreeRoots.size()); }

  // Supernodes in postorder: the subtrees each thread works on, and the
  // ancestors of all of them, which one thread takes alone.
  struct Schedule {
    std::vector<std::vector<int>> subtreeRoots;  // per thread
    std::vector<int> top;                        // ascending
  };

 private:
  double* Block(int s) { return blocks_.get() + blockStarts_[s]; }
  const double* Block(int s) const { return blocks_.get() + blockStarts_[s]; }
  int SubtreeFirst(int s) const { return s - subtreeSize_[s] + 1; }

  EliminationStructure e_;
  std::vector<int> subtreeSize_;  // supernodes in the subtree of each
  Schedule schedule_;
  // Per supernode its front rows × its columns, column-major: L, then Z.
  // Taken at the first factorisation and kept for the next ones.
  std::vector<std::size_t> blockStarts_;
  std::unique_ptr<double[]> blocks_;
};

}  // namespace varo
