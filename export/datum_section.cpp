// SPDX-License-Identifier: Apache-2.0
#include "export/datum_section.h"

#include "core/number_text.h"
#include "core/texts.h"
#include "export/table_values.h"

namespace varo {

std::string CompatibilityVerdict(const ControlCompatibility& test) {
  if (!test.applicable) return FixedText(TextId::kDatumTestNotApplicable);
  if (test.passed) return FixedText(TextId::kDatumTestPassed);
  return Text(TextId::kDatumTestFailed, test.misfit);
}

std::string CompatibilityFigures(const ControlCompatibility& test, std::string_view square) {
  if (!test.applicable) return "";
  return "ΔΩ/(f·m0" + std::string(square) + ") = " + FixedOrEmpty(test.statistic, 2) + "  F(" +
         FormatInt(test.degrees) + ", " + FormatInt(test.redundancy) + ") 95% = " + FixedOrEmpty(test.critical, 2);
}

void PutDatumSection(ExportFile& out, std::string_view track, const DatumDefect& defect,
                     const ControlCompatibility& test, bool planar) {
  if (defect.Rank() == 0) return;
  out.Put("<p align=\"center\"><b>");
  out.Put(Text(TextId::kDatumSectionCaption, track));
  out.Put("</b></p>\n<p align=\"center\">");
  out.Put(Text(TextId::kDatumSectionTest, DescribeDatumDefect(defect), CompatibilityVerdict(test)));
  if (test.applicable) out.Put(Text(TextId::kDatumSectionFigures, CompatibilityFigures(test, "<sup>2</sup>")));
  out.Put("</p>\n");
  if (test.points.empty()) return;
  out.Put("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\"><thead><tr><th>");
  out.Put(FixedText(TextId::kDatumHeaderKnownPoint));
  out.Put("</th>");
  out.Put(planar ? "<th>dX (mm)</th><th>dY (mm)</th>" : "<th>dH (mm)</th>");
  out.Put("<th>ΔΩ/m0<sup>2</sup> ");
  out.Put(FixedText(TextId::kDatumHeaderShare));
  out.Put("</th></tr></thead><tbody>\n");
  for (const KnownPointFit& fit : test.points) {
    out.Put(fit.name == test.misfit && !test.passed ? "<tr style=\"color:red\"><td>" : "<tr><td>");
    out.Put(fit.name);
    out.Put("</td><td>");
    out.Put(FixedOrEmpty(fit.dx * 1000.0, 1));
    if (planar) {
      out.Put("</td><td>");
      out.Put(FixedOrEmpty(fit.dy * 1000.0, 1));
    }
    out.Put("</td><td>");
    out.Put(FixedOrEmpty(fit.share, 3));
    out.Put("</td></tr>\n");
  }
  out.Put("</tbody></table>\n");
}

}  // namespace varo
