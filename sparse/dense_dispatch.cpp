// SPDX-License-Identifier: Apache-2.0
#include "sparse/dense_kernels.h"

// The copies of the kernels this build holds: one compiled for the building
// machine (VARO_DENSE_NATIVE), or one per instruction set.
#ifdef VARO_DENSE_NATIVE
VARO_DECLARE_DENSE_KERNELS(native)
#else
VARO_DECLARE_DENSE_KERNELS(sse2)
VARO_DECLARE_DENSE_KERNELS(avx2)
VARO_DECLARE_DENSE_KERNELS(avx512)
#endif

namespace varo::dense {

const Kernels& KernelsForThisProcessor() {
#ifdef VARO_DENSE_NATIVE
  static const Kernels kernels{"native", native::FactorFront, native::InvertFront};
#else
  // What the processor runs and the system saves on a switch of threads
  // (the compiler's run-time library asks both).
  static const Kernels kernels = [] {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw"))
      return Kernels{"AVX-512", avx512::FactorFront, avx512::InvertFront};
    if (avx2) return Kernels{"AVX2", avx2::FactorFront, avx2::InvertFront};
    return Kernels{"SSE2", sse2::FactorFront, sse2::InvertFront};
  }();
#endif
  return kernels;
}

}  // namespace varo::dense
