// SPDX-License-Identifier: Apache-2.0
#include "cli/trig_checks.h"

#include <string>
#include <vector>

#include "adjust/trig_heights.h"
#include "adjust/trig_reduction.h"
#include "export/table_values.h"

namespace varo::cli {

void PrintTrigChecks(std::ostream& out, const CNetwork& network, const Settings& settings) {
  const TrigReduction reduction = ReduceTrigHeights(network, settings);
  if (reduction.lines.empty()) return;
  std::vector<std::string> names(network.StationCount());
  for (const CStation& s : network.Stations()) names[s.index] = s.name;
  const TrigGradeLimits limits = LimitsOf(settings.trigGrade);
  const std::string grade = GradeName(settings.trigGrade);

  int reciprocal = 0;
  int exceeded = 0;
  for (const TrigHeightLine& line : reduction.lines) {
    reciprocal += line.Reciprocal();
    exceeded += line.exceeded;
  }
  out << "三角高程对向观测高差较差 (" << grade << " " << FixedOrWord(limits.reciprocalCoefficientMm, 0)
      << "√D mm): " << reciprocal << " 条, 超限 " << exceeded << " 条\n";
  for (const TrigHeightLine& line : reduction.lines) {
    if (!line.exceeded) continue;
    out << names[line.from] << " - " << names[line.to] << "  平距 " << FixedOrWord(line.horizontal, 3) << " m  较差 "
        << FixedOrWord(line.reciprocalDifferenceMm, 1) << " mm  限差 ±" << FixedOrWord(line.reciprocalToleranceMm, 1)
        << " mm\n";
  }

  const std::vector<LevellingMisclosure> misclosures = TrigMisclosures(network, settings);
  int over = 0;
  for (const LevellingMisclosure& m : misclosures) over += m.exceeded;
  out << "三角高程闭合差 (" << grade << " " << FixedOrWord(limits.misclosureCoefficientMm, 0)
      << "√ΣD mm): " << misclosures.size() << " 条, 超限 " << over << " 条\n";
  for (const LevellingMisclosure& m : misclosures) {
    if (!m.exceeded) continue;
    out << (m.betweenBenchmarks ? "附合路线 " : "闭合环 ") << RouteText(m) << "  " << FixedOrWord(m.lengthKm, 3)
        << " km  闭合差 " << FixedOrWord(m.misclosureMm, 1) << " mm  限差 ±" << FixedOrWord(m.toleranceMm, 1)
        << " mm\n";
  }
}

}  // namespace varo::cli
