// SPDX-License-Identifier: Apache-2.0
#include "cli/quality_checks.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/quality_control.h"
#include "app/snooping.h"
#include "core/number_text.h"
#include "export/quality_report.h"
#include "export/table_values.h"

namespace varo::cli {

namespace {

std::string Named(const std::string& station, const std::string& target, CheckedKind kind) {
  return station + " → " + target + " " + KindName(kind);
}

void PrintGlobalTest(std::ostream& out, const char* track, const ObservationChecks& checks) {
  const GlobalTest& g = checks.global;
  out << track << "整体检验: " << GlobalTestVerdict(g);
  if (g.applicable)
    out << "  [pvv]/σ0² = " << FixedOrWord(g.statistic, 2) << "  χ²(" << checks.redundancy << ") 95% ["
        << FixedOrWord(g.lower, 2) << ", " << FixedOrWord(g.upper, 2) << "]";
  out << '\n';
  if (!RedundancyNumbersAddUp(checks))
    out << track << ": Σr = " << FixedOrWord(checks.redundancySum, 6) << " 与多余观测数 " << (checks.redundancy >= 0 ? FormatInt(checks.redundancy) : std::string(kNoValueWord))
        << " 不符\n";
  int flagged = 0;
  for (const ObservationCheck& c : checks.observations) {
    if (!c.flagged) continue;
    if (flagged++ == 0) out << "测站\t照准\t类型\tv\tw\tMDB\tr\n";
    out << c.station << '\t' << c.target << '\t' << KindName(c.kind) << '\t'
        << FixedWithUnitOrEmpty(c.residual, 2, UnitOf(c.kind)) << '\t' << FixedOrEmpty(c.w, 2) << '\t'
        << FixedWithUnitOrEmpty(c.mdb, 2, UnitOf(c.kind)) << '\t' << FixedOrEmpty(c.redundancy, 3) << '\n';
  }
  if (const ObservationCheck* largest = LargestFlagged(checks))
    out << "最大 |w|: " << Named(largest->station, largest->target, largest->kind)
        << "  w = " << FixedOrWord(largest->w, 2) << '\n';
  else if (g.applicable)
    out << "无 |w| 超过 " << FormatFixed(checks.thresholds.criticalValue, 2) << " 的观测值\n";
}

void PrintMisclosures(std::ostream& out, const std::vector<LevellingMisclosure>& misclosures, LevellingGrade grade) {
  int exceeded = 0;
  for (const LevellingMisclosure& m : misclosures) exceeded += m.exceeded ? 1 : 0;
  out << "水准路线闭合差 (" << GradeName(grade) << "): " << misclosures.size() << " 条, 超限 " << exceeded << " 条\n";
  for (const LevellingMisclosure& m : misclosures) {
    if (!m.exceeded) continue;
    out << (m.betweenBenchmarks ? "附合路线 " + m.firstBenchmark + " - " + m.lastBenchmark : "闭合环") << "  闭合测段 "
        << m.closingFrom << " → " << m.closingTo << "  " << FixedOrWord(m.lengthKm, 3) << " km  闭合差 "
        << FixedOrWord(m.misclosureMm, 1) << " mm  限差 ±" << FixedOrWord(m.toleranceMm, 1) << " mm\n";
  }
}

}  // namespace

void RunQualityChecks(const Options& options, const WindowDocument& document, std::ostream& out) {
  if (!options.qc && !options.snoop) return;
  // The checks the adjustments made, with the grade of the options.
  QualityControl control = ControlQuality(document);
  control.FindMisclosures(document.network);
  const LevellingGrade grade = control.settings.levellingGrade;

  if (options.qc) {
    if (control.Planar()) PrintGlobalTest(out, "平面网", *control.Planar());
    if (control.misclosures) PrintMisclosures(out, *control.misclosures, grade);
    if (control.Levelling()) PrintGlobalTest(out, "水准网", *control.Levelling());
  }
  if (options.snoop) {
    // The adjustments' messages were shown when they ran.
    DiscardingSink quiet;
    if (control.Planar()) {
      const auto planarSnooping = SnoopPlanar(document.network, quiet, control.settings);
      out << DescribeSnooping("平面网", planarSnooping.leftOut, planarSnooping.end, "″");
    }
    if (control.Levelling()) {
      const auto levellingSnooping = SnoopLevelling(document.network, quiet, control.settings);
      out << DescribeSnooping("水准网", levellingSnooping.leftOut, levellingSnooping.end, "mm/√km");
    }
  }
}

}  // namespace varo::cli
