// SPDX-License-Identifier: Apache-2.0
#include "export/datum_section.h"

#include "core/number_text.h"
#include "export/table_values.h"

namespace varo {

std::string CompatibilityVerdict(const ControlCompatibility& test) {
  if (!test.applicable) return "不适用 (已知点不足以多余确定基准)";
  if (test.passed) return "通过";
  return "未通过：已知点 " + test.misfit + " 与网不符";
}

std::string CompatibilityFigures(const ControlCompatibility& test, std::string_view square) {
  if (!test.applicable) return "";
  return "ΔΩ/(f·m0" + std::string(square) + ") = " + FixedOrEmpty(test.statistic, 2) + "  F(" +
         FormatInt(test.degrees) + ", " + FormatInt(test.redundancy) + ") 95% = " + FixedOrEmpty(test.critical, 2);
}

void PutDatumSection(ExportFile& out, std::string_view track, const DatumDefect& defect,
                     const ControlCompatibility& test, bool planar) {
  if (defect.Rank() == 0) return;
  out.Put("<p align=\"center\"><b>[");
  out.Put(track);
  out.Put("自由网基准]</b></p>\n<p align=\"center\">");
  out.Put(DescribeDatumDefect(defect));
  out.Put("。已知点检验: ");
  out.Put(CompatibilityVerdict(test));
  if (test.applicable) {
    out.Put("，");
    out.Put(CompatibilityFigures(test, "<sup>2</sup>"));
  }
  out.Put("</p>\n");
  if (test.points.empty()) return;
  out.Put("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\"><thead><tr><th>已知点</th>");
  out.Put(planar ? "<th>dX (mm)</th><th>dY (mm)</th>" : "<th>dH (mm)</th>");
  out.Put("<th>ΔΩ/m0<sup>2</sup> 份额</th></tr></thead><tbody>\n");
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
