// SPDX-License-Identifier: Apache-2.0
#pragma once
// The dense arithmetic of the sparse Cholesky factor: the part of the solver
// whose time goes with the width of the processor's vector instructions. A
// build for the building machine holds it once, compiled for that machine; a
// build for any x86-64 holds it once per instruction set (SSE2, AVX2 with
// FMA, AVX-512) and takes the widest the processor runs.
namespace varo::dense {

struct Kernels {
  const char* instructions;  // what the kernels were compiled for
  // A front of f rows whose first nc columns are one supernode's, held as
  // two pieces: block, f×nc column-major (the supernode's columns, lower
  // triangle of its top nc rows), and trailing, nb×nb column-major (nb =
  // f − nc, lower triangle). Factorises the pivot block (L·Lᵀ), solves the
  // rows below it and subtracts their product from the trailing block.
  // False when the pivot block is not positive definite.
  bool (*factorFront)(double* block, int f, int nc, double* trailing);
  // block: f×nc, one supernode's columns of the factor; zBelow: nb×nb
  // (nb = f − nc), lower triangle of the inverse among the rows below it.
  // Replaces the block by the inverse at the factor's pattern (both
  // triangles of its diagonal block).
  void (*invertFront)(double* block, int f, int nc, const double* zBelow);
};

const Kernels& KernelsForThisProcessor();

}  // namespace varo::dense

// Declares one copy of the kernels, in the namespace named after the
// instruction set it was compiled for.
#define VARO_DECLARE_DENSE_KERNELS(isa)                                 \
  namespace varo::dense::isa {                                          \
  bool FactorFront(double* block, int f, int nc, double* trailing);     \
  void InvertFront(double* block, int f, int nc, const double* zBelow); \
  }
