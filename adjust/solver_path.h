#pragma once
// Which storage and solver an adjustment uses: the packed dense solver, the
// reference whose arithmetic is fixed, or the sparse Cholesky (LDLᵀ) solver
// with a fill-reducing order and selected inversion. Both build the same
// normal equations and give the same results to rounding; they differ in
// time and memory.
namespace varo {

enum class SolverPath {
  kBySize,  // the faster one for the network's number of unknowns
  kPacked,
  kSparse,
};

// Up to this many unknowns the packed solver runs. Measured on generated
// networks (Build…Normals and Solve…, best of 20): below about 40 unknowns
// both take well under a millisecond and the packed one is as fast or
// faster (planar 24 unknowns 0.17 ms packed, 0.35 ms sparse; levelling 16:
// 0.012 ms, 0.021 ms), and being the reference it gives small networks their
// results to the last bit. Above it the sparse solver wins and the gap grows
// with the cube of the size: planar 92 unknowns 4.1 ms against 1.8 ms, 228
// unknowns 35 ms against 3.7 ms, 2,000 unknowns 100 s against 0.1 s.
inline constexpr int kPackedMaxUnknowns = 40;

inline bool UsesSparse(SolverPath path, int unknowns) {
  if (path == SolverPath::kBySize) return unknowns > kPackedMaxUnknowns;
  return path == SolverPath::kSparse;
}

}  // namespace varo
