// SPDX-License-Identifier: Apache-2.0
#include "app/adjustment_statistics.h"

#include <cmath>

#include "core/number_text.h"

namespace varo {

namespace {

std::string GlobalTestText(const ObservationChecks& checks) {
  const GlobalTest& g = checks.global;
  std::string verdict;
  switch (VerdictOf(g)) {
    case GlobalVerdict::kNotApplicable:
      return "无多余观测, 不检验";
    case GlobalVerdict::kPassed:
      verdict = "通过";
      break;
    case GlobalVerdict::kTooLarge:
      verdict = "未通过 (m0 偏大)";
      break;
    case GlobalVerdict::kTooSmall:
      verdict = "未通过 (m0 偏小)";
      break;
  }
  return verdict + "  [pvv]/σ0² = " + FormatFixed(g.statistic, 2) + "  χ²(" + std::to_string(checks.redundancy) +
         ") 95% [" + FormatFixed(g.lower, 2) + ", " + FormatFixed(g.upper, 2) + "]";
}

std::string LargestWText(const ObservationChecks& checks) {
  const ObservationCheck* largest = LargestAbsoluteW(checks);
  if (largest == nullptr) return "无";
  std::string text = largest->station + " → " + largest->target + " " + KindName(largest->kind) +
                     "  w = " + FormatFixed(largest->w, 2);
  text += largest->flagged ? "  (超限, 临界值 " : "  (未超限, 临界值 ";
  return text + FormatFixed(checks.thresholds.criticalValue, 2) + ")";
}

// The lines both tracks share; unit is that of m0 and σ0.
std::vector<StatisticLine> Lines(const AdjustmentSummary& summary, const ObservationChecks& checks,
                                 const std::string& unit, bool iterated) {
  std::vector<StatisticLine> lines;
  if (!summary.adjusted) {
    lines.push_back({"平差", "未能平差"});
    return lines;
  }
  lines.push_back({"单位权中误差 m0", FormatFixed(checks.m0, 3) + unit});
  lines.push_back({"先验单位权中误差 σ0", FormatFixed(checks.sigma0, 3) + unit});
  lines.push_back({"多余观测数", std::to_string(summary.redundancy)});
  lines.push_back({"观测值个数", std::to_string(summary.observations)});
  lines.push_back({"未知数个数", std::to_string(summary.unknowns)});
  if (iterated)
    lines.push_back({"迭代次数", std::to_string(summary.iterations) + (summary.converged ? "" : " (未收敛)")});
  lines.push_back({"整体检验", GlobalTestText(checks)});
  lines.push_back({"最大 |w|", LargestWText(checks)});
  return lines;
}

}  // namespace

GlobalVerdict VerdictOf(const GlobalTest& test) {
  if (!test.applicable) return GlobalVerdict::kNotApplicable;
  if (test.passed) return GlobalVerdict::kPassed;
  return test.statistic > test.upper ? GlobalVerdict::kTooLarge : GlobalVerdict::kTooSmall;
}

const ObservationCheck* LargestAbsoluteW(const ObservationChecks& checks) {
  const ObservationCheck* largest = nullptr;
  for (const ObservationCheck& c : checks.observations) {
    if (c.uncontrolled || !std::isfinite(c.w)) continue;
    if (!largest || std::fabs(c.w) > std::fabs(largest->w)) largest = &c;
  }
  return largest;
}

std::vector<StatisticLine> PlanarStatistics(const PlanarResult& result) {
  return Lines(result.summary, result.checks, "″", true);
}

std::vector<StatisticLine> LevellingStatistics(const LevellingResult& result) {
  return Lines(result.summary, result.checks, "mm/√km", false);
}

}  // namespace varo
