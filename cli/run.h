// SPDX-License-Identifier: Apache-2.0
#pragma once
// varo-cli's work for its options: reads the files into one window, runs the
// steps, writes the exports, prints the results and the checks, and tells
// the exit status. The window's commands and the exports come from the
// registry given.
#include <iostream>
#include <ostream>

#include "app/registry.h"
#include "cli/cli_options.h"

namespace varo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFile = 2;
inline constexpr int kExitNotAdjusted = 3;
inline constexpr int kExitRefused = 4;
inline constexpr int kExitNoObservations = 5;
inline constexpr int kExitIncomplete = 6;

// What varo-cli prints goes to out; its messages and progress to stderr.
int Run(const Options& options, const Registry& registry = DefaultRegistry(), std::ostream& out = std::cout);

}  // namespace varo::cli
