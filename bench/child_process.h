// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs one measurement in a forked child, so that each gets a fresh heap and
// its own peak resident memory.
#include <functional>
#include <string>

namespace varo::bench {

struct ChildResult {
  bool ok = false;         // the child ran to its end
  std::string output;      // what the work returned
  long peakResidentKb = 0; // the child's peak resident set
};

ChildResult RunInChild(const std::function<std::string()>& work);

}  // namespace varo::bench
