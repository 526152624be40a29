// SPDX-License-Identifier: Apache-2.0
#include "app/adjustment_statistics.h"

#include <cmath>

#include "core/number_text.h"
#include "core/texts.h"
#include "export/quality_report.h"
#include "export/table_values.h"

namespace varo {

namespace {

// The verdict as the quality report and varo-cli word it.
std::string GlobalTestText(const ObservationChecks& checks) {
  const GlobalTest& g = checks.global;
  if (VerdictOf(g) == GlobalVerdict::kNotApplicable) return Text(TextId::kStatsNoRedundancyNoTest);
  return std::string(GlobalTestVerdict(g)) + "  [pvv]/σ0² = " + FormatFixed(g.statistic, 2) + "  χ²(" +
         std::to_string(checks.redundancy) + ") 95% [" + FormatFixed(g.lower, 2) + ", " + FormatFixed(g.upper, 2) + "]";
}

// "方向 0.77  边长 0.81": each kind's variance factor.
std::string ComponentsText(const std::vector<VarianceComponent>& components) {
  std::string text;
  for (const VarianceComponent& c : components) {
    if (!text.empty()) text += "  ";
    text += KindName(c.kind);
    text += ' ';
    text += FixedOrWord(c.factor, 2);
  }
  return text;
}

std::string LargestWText(const ObservationChecks& checks) {
  const ObservationCheck* largest = LargestAbsoluteW(checks);
  if (largest == nullptr) return Text(TextId::kNoValue);
  std::string text = largest->station + " → " + largest->target + " " + KindName(largest->kind) +
                     "  w = " + FormatFixed(largest->w, 2);
  return text + Text(largest->flagged ? TextId::kStatsFlaggedCritical : TextId::kStatsNotFlaggedCritical,
                     FormatFixed(checks.thresholds.criticalValue, 2));
}

// The lines both tracks share; unit is that of m0 and σ0.
std::vector<StatisticLine> Lines(const AdjustmentSummary& summary, const ObservationChecks& checks,
                                 const std::string& unit, bool iterated) {
  std::vector<StatisticLine> lines;
  if (!summary.adjusted) {
    lines.push_back({FixedText(TextId::kStatsAdjustment), FixedText(TextId::kStatsNotAdjusted)});
    return lines;
  }
  lines.push_back({FixedText(TextId::kStatsM0), FormatFixed(checks.m0, 3) + unit});
  lines.push_back({FixedText(TextId::kStatsSigma0), FormatFixed(checks.sigma0, 3) + unit});
  lines.push_back({FixedText(TextId::kGnssRedundancy), std::to_string(summary.redundancy)});
  lines.push_back({FixedText(TextId::kGnssObservations), std::to_string(summary.observations)});
  lines.push_back({FixedText(TextId::kGnssUnknowns), std::to_string(summary.unknowns)});
  if (iterated)
    lines.push_back(
        {FixedText(TextId::kStatsIterations),
         std::to_string(summary.iterations) + (summary.converged ? "" : FixedText(TextId::kStatsNotConverged))});
  lines.push_back({FixedText(TextId::kGnssGlobalTest), GlobalTestText(checks)});
  if (checks.components.size() > 1)
    lines.push_back({FixedText(TextId::kStatsVarianceComponents), ComponentsText(checks.components)});
  lines.push_back({FixedText(TextId::kStatsLargestW), LargestWText(checks)});
  return lines;
}

}  // namespace

GlobalVerdict VerdictOf(const GlobalTest& test) {
  if (!test.applicable) return GlobalVerdict::kNotApplicable;
  if (test.passed) return GlobalVerdict::kPassed;
  return test.TooLarge() ? GlobalVerdict::kTooLarge : GlobalVerdict::kTooSmall;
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
  std::vector<StatisticLine> lines = Lines(result.summary, result.checks, "″", true);
  if (!result.summary.adjusted) return lines;
  if (const PlanarEstimate* point = WeakestPoint(result))
    lines.push_back(
        {FixedText(TextId::kStatsWeakestPoint), point->name + "  MP = " + FixedOrWord(point->mp * 100.0, 2) + "cm"});
  if (const SidePrecision* side = WeakestSide(result)) {
    const std::string relative = RelativePrecisionText(*side);
    lines.push_back(
        {FixedText(TextId::kStatsWeakestSide), Text(TextId::kStatsWeakestSideValue, side->fromName, side->toName,
                                                    relative.empty() ? std::string(kNoValueWord) : relative)});
  }
  return lines;
}

std::vector<StatisticLine> LevellingStatistics(const LevellingResult& result) {
  return Lines(result.summary, result.checks, "mm/√km", false);
}

}  // namespace varo
