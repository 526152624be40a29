// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which storage and solver an adjustment uses: the packed dense solver, the
// reference whose arithmetic is fixed, or the sparse Cholesky (LDLᵀ) solver
// with a fill-reducing order and selected inversion. Both solve the same
// least-squares problem and give the same results to rounding; they differ
// in time and memory.
namespace varo {

enum class SolverPath {
  kBySize,  // the faster one for the network's number of unknowns
  kPacked,
  kSparse,
};

// Up to this many unknowns the packed solver runs. Measured on generated
// networks (Build…Normals and Solve…, best of 20): below about 40 unknowns
// both take well under a millisecond and the packed one is as fast or
// faster (planar 22 unknowns 0.17 ms packed, 0.35 ms sparse; levelling 12:
// 0.015 ms, 0.036 ms; levelling 36: 0.20 ms, 0.17 ms), and being the
// reference it gives small networks their results to the last bit. Above it
// the sparse solver wins and the gap grows with the cube of the size:
// planar 92 unknowns 3.5 ms against 1.4 ms, 228 unknowns 26 ms against
// 2.5 ms, 1,980 unknowns 98 s against 0.04 s.
inline constexpr int kPackedMaxUnknowns = 40;

inline bool UsesSparse(SolverPath path, int unknowns) {
  if (path == SolverPath::kBySize) return unknowns > kPackedMaxUnknowns;
  return path == SolverPath::kSparse;
}

}  // namespace varo
