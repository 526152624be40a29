// SPDX-License-Identifier: Apache-2.0
#include "cli/main_stack.h"

#include <alloca.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace varo::cli {

namespace {

// Smaller than any page the kernel maps: every page is touched.
constexpr std::size_t kTouchStrideBytes = 4096;
constexpr std::size_t kBytesPerKiB = 1024;

// The address space mapped now (VmSize of /proc/self/status), or 0 when it
// cannot be told.
std::size_t MappedBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) return std::strtoull(line.c_str() + 7, nullptr, 10) * kBytesPerKiB;
  return 0;
}

// Under an address-space limit, at most half of the room left: mapping the
// stack must not be what runs out (a stack that cannot grow faults).
std::size_t AffordableBytes(std::size_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  const std::size_t mapped = MappedBytes();
  if (mapped == 0 || mapped >= limit.rlim_cur) return 0;
  return std::min(wanted, std::size_t((limit.rlim_cur - mapped) / 2));
}

}  // namespace

[[gnu::noinline]] void MapMainThreadStack(std::size_t bytes) {
  bytes = AffordableBytes(bytes);
  if (bytes == 0) return;
  // volatile: the stores are what maps the pages, and must stay.
  auto* stack = static_cast<volatile char*>(alloca(bytes));
  for (std::size_t at = 0; at < bytes; at += kTouchStrideBytes) stack[at] = 0;
  stack[bytes - 1] = 0;
}

}  // namespace varo::cli
