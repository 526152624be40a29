// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main thread's stack, mapped while there is room. Under an
// address-space limit (ulimit -v) a stack cannot grow once memory has run
// out, and a call that needs a new page of it ends the program with SIGSEGV
// instead of a failed allocation that the program would report (the dense
// kernels of the solver keep their blocks on the stack). Linux keeps a
// stack's pages mapped once it has grown, so mapping them at the start is
// enough.
#include <cstddef>

namespace varo::cli {

// More than the deepest calls of the program need, far below the usual
// 8 MiB limit of a stack.
inline constexpr std::size_t kMainStackBytes = std::size_t{1} << 20;

// Touches that many bytes of stack below the caller's frame (under an
// address-space limit, no more than half the room it leaves). Call it from
// main, first.
void MapMainThreadStack(std::size_t bytes = kMainStackBytes);

}  // namespace varo::cli
