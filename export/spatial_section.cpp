// SPDX-License-Identifier: Apache-2.0
#include "export/spatial_section.h"

#include "core/number_text.h"
#include "export/quality_report.h"
#include "export/table_values.h"

namespace varo {

namespace {

std::string Held(double value, bool held) { return FixedOrEmpty(value, 3) + (held ? "*" : ""); }
// Of a component the datum holds, no error.
std::string CentimetresOrEmpty(double metres, bool held) { return held ? std::string() : Centimetres(metres); }

}  // namespace

std::string SpatialSectionText(const SpatialResult& result) {
  std::string text =
      "三维平差（方向、边长、天顶距、斜距；折光系数 k = " + FormatFixed(result.settings.refractionCoefficient, 2) +
      "）\n";
  text += "点名\tX坐标\tY坐标\t高程\t点位中误差(cm)\t高程中误差(cm)\tE(cm)\tF(cm)\t长轴方位\n";
  for (const SpatialEstimate& p : result.points) {
    text += p.name + "\t" + Held(p.x, p.heldXY) + "\t" + Held(p.y, p.heldXY) + "\t" + Held(p.h, p.heldH) + "\t" +
            CentimetresOrEmpty(p.mp, p.heldXY) + "\t" + CentimetresOrEmpty(p.mh, p.heldH) + "\t" +
            CentimetresOrEmpty(p.ellipseE, p.heldXY) + "\t" + CentimetresOrEmpty(p.ellipseF, p.heldXY) + "\t" +
            (p.heldXY ? std::string() : DmsOrEmpty(p.ellipseAzimuth, false)) + "\n";
  }
  const AdjustmentSummary& s = result.summary;
  text += "三维平差: m0 = " + (IsShownValue(s.m0) ? FormatFixed(s.m0, 3) + "″" : std::string(kNoValueWord)) +
          "  多余观测数 = " + RedundancyOrEmpty(s.redundancy) + "  未知数个数 = " + FormatInt(s.unknowns) +
          "  观测值个数 = " + FormatInt(s.observations) + "  迭代次数 = " + FormatInt(s.iterations) +
          (s.converged ? "" : "（未收敛）") + "\n";
  const ObservationChecks& checks = result.checks;
  const GlobalTest& g = checks.global;
  text += std::string("三维网整体检验: ") + GlobalTestVerdict(g);
  if (g.applicable)
    text += "  [pvv]/σ0² = " + FixedOrWord(g.statistic, 2) + "  χ²(" + FormatInt(checks.redundancy) + ") 95% [" +
            FixedOrWord(g.lower, 2) + ", " + FixedOrWord(g.upper, 2) + "]";
  text += "\n";
  if (!checks.observations.empty()) text += "测站\t照准\t类型\tv\tr\tw\tMDB\t超限\n";
  for (const ObservationCheck& c : checks.observations)
    text += c.station + "\t" + c.target + "\t" + KindName(c.kind) + "\t" +
            FixedWithUnitOrEmpty(c.residual, 2, UnitOf(c.kind)) + "\t" + FixedOrEmpty(c.redundancy, 3) + "\t" +
            FixedOrEmpty(c.w, 2) + "\t" + FixedWithUnitOrEmpty(c.mdb, 2, UnitOf(c.kind)) + "\t" +
            (c.flagged ? "*" : "") + "\n";
  if (!result.unheighted.empty()) {
    text += "未参加三维平差（无近似高程）:";
    for (const std::string& name : result.unheighted) text += " " + name;
    text += "\n";
  }
  return text;
}

}  // namespace varo
