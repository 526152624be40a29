// SPDX-License-Identifier: Apache-2.0
// The dense kernels, compiled once per instruction set: VARO_DENSE_ISA names
// the namespace of this copy (dense_dispatch.cpp chooses among them). Only
// the two functions below leave this file; in a build for any x86-64 every
// other symbol of its object is renamed apart (private_symbols.cmake), so
// that no Eigen function compiled for AVX-512 stands in for the SSE2 one.
#include <Eigen/Cholesky>
#include <Eigen/Core>

#include "sparse/dense_kernels.h"

VARO_DECLARE_DENSE_KERNELS(VARO_DENSE_ISA)

namespace varo::dense::VARO_DENSE_ISA {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>;
using MatrixMap = Eigen::Map<Matrix>;
using ConstMatrixMap = Eigen::Map<const Matrix>;

// The block keeps the leading dimension f, so the pivot block and the rows
// below it are laid out as in a whole f×f front.
bool FactorFront(double* data, int f, int nc, double* trailingData) {
  MatrixMap block(data, f, nc);
  auto pivotBlock = block.topRows(nc);
  Eigen::LLT<Eigen::Ref<Matrix>, Eigen::Lower> llt(pivotBlock);
  if (llt.info() != Eigen::Success) return false;
  const int nb = f - nc;
  if (nb > 0) {
    auto below = block.bottomRows(nb);
    pivotBlock.triangularView<Eigen::Lower>().transpose().solveInPlace<Eigen::OnTheRight>(below);
    MatrixMap trailing(trailingData, nb, nb);
    trailing.selfadjointView<Eigen::Lower>().rankUpdate(below, -1.0);
  }
  return true;
}

// With G = L_BI·L_II⁻¹: Z_BI = −Z_BB·G and Z_II = L_II⁻ᵀ·L_II⁻¹ − Gᵀ·Z_BI.
void InvertFront(double* data, int f, int nc, const double* zBelowData) {
  const int nb = f - nc;
  MatrixMap block(data, f, nc);
  Matrix inverseFactor = Matrix::Identity(nc, nc);
  block.topRows(nc).triangularView<Eigen::Lower>().solveInPlace(inverseFactor);
  Matrix zOwn(nc, nc);
  zOwn.noalias() = inverseFactor.transpose() * inverseFactor.triangularView<Eigen::Lower>();
  if (nb > 0) {
    const ConstMatrixMap zBelow(zBelowData, nb, nb);
    Matrix g(nb, nc);
    g.noalias() = block.bottomRows(nb) * inverseFactor.triangularView<Eigen::Lower>();
    block.bottomRows(nb).noalias() = -(zBelow.selfadjointView<Eigen::Lower>() * g);
    zOwn.triangularView<Eigen::Lower>() -= g.transpose() * block.bottomRows(nb);
    zOwn.triangularView<Eigen::StrictlyUpper>() = zOwn.transpose();
  }
  block.topRows(nc) = zOwn;
}

}  // namespace varo::dense::VARO_DENSE_ISA
