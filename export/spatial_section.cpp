// SPDX-License-Identifier: Apache-2.0
#include "export/spatial_section.h"

#include "core/number_text.h"
#include "core/texts.h"
#include "export/quality_report.h"
#include "export/table_values.h"

namespace varo {

namespace {

std::string Held(double value, bool held) { return FixedOrEmpty(value, 3) + (held ? "*" : ""); }
// Of a component the datum holds, no error.
std::string CentimetresOrEmpty(double metres, bool held) { return held ? std::string() : Centimetres(metres); }

}  // namespace

std::string SpatialSectionText(const SpatialResult& result) {
  std::string text = Text(TextId::kSpatialSectionCaption, FormatFixed(result.settings.refractionCoefficient, 2)) + "\n";
  text += FixedText(TextId::kSpatialSectionHeader) + std::string("\n");
  for (const SpatialEstimate& p : result.points) {
    text += p.name + "\t" + Held(p.x, p.heldXY) + "\t" + Held(p.y, p.heldXY) + "\t" + Held(p.h, p.heldH) + "\t" +
            CentimetresOrEmpty(p.mp, p.heldXY) + "\t" + CentimetresOrEmpty(p.mh, p.heldH) + "\t" +
            CentimetresOrEmpty(p.ellipseE, p.heldXY) + "\t" + CentimetresOrEmpty(p.ellipseF, p.heldXY) + "\t" +
            (p.heldXY ? std::string() : DmsOrEmpty(p.ellipseAzimuth, false)) + "\n";
  }
  const AdjustmentSummary& s = result.summary;
  text += Text(TextId::kSpatialSectionSummary,
               IsShownValue(s.m0) ? FormatFixed(s.m0, 3) + "″" : std::string(kNoValueWord),
               RedundancyOrEmpty(s.redundancy), FormatInt(s.unknowns), FormatInt(s.observations),
               FormatInt(s.iterations), s.converged ? "" : FixedText(TextId::kSpatialSectionNotConverged)) +
          "\n";
  const ObservationChecks& checks = result.checks;
  const GlobalTest& g = checks.global;
  text += Text(TextId::kSpatialSectionGlobalTest, GlobalTestVerdict(g));
  if (g.applicable)
    text += "  [pvv]/σ0² = " + FixedOrWord(g.statistic, 2) + "  χ²(" + FormatInt(checks.redundancy) + ") 95% [" +
            FixedOrWord(g.lower, 2) + ", " + FixedOrWord(g.upper, 2) + "]";
  text += "\n";
  if (!checks.observations.empty()) text += FixedText(TextId::kSpatialSectionChecksHeader) + std::string("\n");
  for (const ObservationCheck& c : checks.observations)
    text += c.station + "\t" + c.target + "\t" + KindName(c.kind) + "\t" +
            FixedWithUnitOrEmpty(c.residual, 2, UnitOf(c.kind)) + "\t" + FixedOrEmpty(c.redundancy, 3) + "\t" +
            FixedOrEmpty(c.w, 2) + "\t" + FixedWithUnitOrEmpty(c.mdb, 2, UnitOf(c.kind)) + "\t" +
            (c.flagged ? "*" : "") + "\n";
  if (!result.unheighted.empty()) {
    text += FixedText(TextId::kSpatialSectionUnheighted);
    for (const std::string& name : result.unheighted) text += " " + name;
    text += "\n";
  }
  return text;
}

}  // namespace varo
