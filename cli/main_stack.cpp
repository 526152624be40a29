// SPDX-License-Identifier: Apache-2.0
#include "cli/main_stack.h"

#include <alloca.h>

namespace varo::cli {

namespace {
// Smaller than any page the kernel maps: every page is touched.
constexpr std::size_t kTouchStrideBytes = 4096;
}  // namespace

[[gnu::noinline]] void MapMainThreadStack(std::size_t bytes) {
  // volatile: the stores are what maps the pages, and must stay.
  auto* stack = static_cast<volatile char*>(alloca(bytes));
  for (std::size_t at = 0; at < bytes; at += kTouchStrideBytes) stack[at] = 0;
  stack[bytes - 1] = 0;
}

}  // namespace varo::cli
