// SPDX-License-Identifier: Apache-2.0
// The main thread's stack is mapped as far as asked: the pages are there
// before memory can run out (see cli/main_stack.h).
#include "cli/main_stack.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace varo::cli {
namespace {

// The size of the main thread's stack as mapped now, from /proc/self/maps.
std::size_t MappedStackBytes() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("[stack]") == std::string::npos) continue;
    unsigned long long start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx", &start, &end) == 2) return std::size_t(end - start);
  }
  return 0;
}

// Farther than a test's calls reach by themselves, within the usual limit.
TEST(MainStack, IsMappedAsFarAsAsked) {
  constexpr std::size_t kAsked = std::size_t{4} << 20;
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_STACK, &limit), 0);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 2 * kAsked) GTEST_SKIP() << "the stack limit is too small";
  ASSERT_LT(MappedStackBytes(), kAsked) << "mapped already: the test shows nothing";
  MapMainThreadStack(kAsked);
  EXPECT_GE(MappedStackBytes(), kAsked);
}

}  // namespace
}  // namespace varo::cli
