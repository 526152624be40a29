// SPDX-License-Identifier: Apache-2.0
#pragma once
// What an adjustment tells about itself, line by line, for the window's
// statistics panel: m0 against the a-priori σ0, the counts, the global test
// with its interval and which way m0 fails it, and the observation of the
// largest |w|.
#include <optional>
#include <string>
#include <vector>

#include "core/adjustment_result.h"
#include "core/quality.h"

namespace varo {

struct StatisticLine {
  std::string label;
  std::string value;
};

// Which way the global test went.
enum class GlobalVerdict {
  kNotApplicable,  // no redundancy
  kPassed,
  kTooLarge,  // [pvv]/σ0² above the interval: m0 larger than σ0 allows ("偏大")
  kTooSmall,  // below it ("偏小")
};
GlobalVerdict VerdictOf(const GlobalTest& test);

// The controlled check of the largest |w|, flagged or not; null when none.
const ObservationCheck* LargestAbsoluteW(const ObservationChecks& checks);

std::vector<StatisticLine> PlanarStatistics(const PlanarResult& result);
std::vector<StatisticLine> LevellingStatistics(const LevellingResult& result);

}  // namespace varo
