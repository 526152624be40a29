// SPDX-License-Identifier: Apache-2.0
#include "export/trig_report.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/number_text.h"
#include "core/trig_lines.h"
#include "export/export_file.h"
#include "export/page_frame.h"
#include "export/report_page.h"
#include "export/table_values.h"

namespace varo {

namespace {

constexpr std::string_view kTitle = "三 角 高 程 报 告";
constexpr double kMillimetresPerMetre = 1000.0;

std::string Mm(double metres) { return FixedOrEmpty(metres * kMillimetresPerMetre, 1); }

class Names {
 public:
  explicit Names(const CNetwork& network) : names_(network.StationCount()) {
    for (const CStation& s : network.Stations()) names_[s.index] = HtmlEscape(s.name);
  }
  const std::string& operator[](std::size_t index) const { return names_[index]; }

 private:
  std::vector<std::string> names_;
};

void PutReduction(ReportPage& page, const TrigReportContent& content, const Names& names) {
  page.Caption("三角高差归算表（折光系数 k = " + FormatFixed(content.settings.refractionCoefficient, 2) +
               "，地球半径 R = " + FormatFixed(kMeanEarthRadius, 0) + " m）");
  page.Header({"测站", "照准", "平距(m)", "直觇高差(m)", "返觇高差(m)", "高差(m)", "中误差(mm)", "观测"});
  for (const TrigHeightLine& line : content.reduction.lines) {
    page.Row(line.longerThanGrade);
    page.Cell(names[line.from]);
    page.Cell(names[line.to]);
    page.Cell(FixedOrEmpty(line.horizontal, 3));
    page.Cell(line.forwardPointings > 0 ? FixedOrEmpty(line.forward, 4) : "");
    page.Cell(line.backwardPointings > 0 ? FixedOrEmpty(line.backward, 4) : "");
    page.Cell(FixedOrEmpty(line.heightDifference, 4));
    page.Cell(Mm(line.sigma));
    page.Cell(line.Reciprocal() ? "对向" : "单向");
    page.EndRow();
  }
  page.EndTable();
  const TrigGradeLimits limits = LimitsOf(content.settings.trigGrade);
  const bool anyTooLong = std::any_of(content.reduction.lines.begin(), content.reduction.lines.end(),
                                      [](const TrigHeightLine& line) { return line.longerThanGrade; });
  if (anyTooLong)
    page.Paragraph("红色的边长于" + std::string(GradeName(content.settings.trigGrade)) + "允许的 " +
                   FormatFixed(limits.longestSideKm, 0) + " km");
}

void PutReciprocal(ReportPage& page, const TrigReportContent& content, const Names& names) {
  const TrigGradeLimits limits = LimitsOf(content.settings.trigGrade);
  page.Caption("对向观测高差较差（" + std::string(GradeName(content.settings.trigGrade)) + "：" +
               FormatFixed(limits.reciprocalCoefficientMm, 0) + "√D mm）");
  page.Header({"测站", "照准", "平距(m)", "较差(mm)", "限差(mm)"});
  int exceeded = 0;
  for (const TrigHeightLine& line : content.reduction.lines) {
    if (!line.Reciprocal()) continue;
    exceeded += line.exceeded;
    page.Row(line.exceeded);
    page.Cell(names[line.from]);
    page.Cell(names[line.to]);
    page.Cell(FixedOrEmpty(line.horizontal, 3));
    page.Cell(FixedOrEmpty(line.reciprocalDifferenceMm, 1));
    page.Cell(FixedOrEmpty(line.reciprocalToleranceMm, 1));
    page.EndRow();
  }
  page.EndTable();
  page.Paragraph(exceeded == 0 ? "对向观测高差较差均未超限" : "超限 " + FormatInt(exceeded) + " 条");
}

void PutMisclosures(ReportPage& page, const TrigReportContent& content) {
  const TrigGradeLimits limits = LimitsOf(content.settings.trigGrade);
  page.Caption("三角高程闭合差（" + std::string(GradeName(content.settings.trigGrade)) + "：" +
               FormatFixed(limits.misclosureCoefficientMm, 0) + "√ΣD mm）");
  page.Header({"路线", "边数", "长度(km)", "闭合差(mm)", "限差(mm)"});
  for (const LevellingMisclosure& m : content.misclosures) {
    page.Row(m.exceeded);
    page.Cell(HtmlEscape(RouteText(m)));
    page.Cell(FormatInt(m.lines));
    page.Cell(FixedOrEmpty(m.lengthKm, 3));
    page.Cell(FixedOrEmpty(m.misclosureMm, 1));
    page.Cell(FixedOrEmpty(m.toleranceMm, 1));
    page.EndRow();
  }
  page.EndTable();
  if (content.misclosures.empty()) page.Paragraph("三角高程边未构成闭合环或附合路线");
}

void PutAdjustment(ReportPage& page, const LevellingResult& result) {
  page.Caption("高程平差成果");
  page.Paragraph("单位权中误差 m0 = " + FixedOrEmpty(result.checks.m0, 2) + " mm/√km，多余观测数 " +
                 FormatInt(result.summary.redundancy) +
                 (result.checks.global.applicable
                      ? (result.checks.global.passed ? "，整体检验通过" : "，整体检验未通过")
                      : std::string()));
  page.Header({"点名", "H(m)", "MH(mm)"});
  for (const HeightEstimate& e : result.heights) {
    page.Row(false);
    page.Cell(HtmlEscape(e.name));
    page.Cell(FixedOrEmpty(e.h, 4));
    page.Cell(Mm(e.mh));
    page.EndRow();
  }
  page.EndTable();
  page.Caption("三角高差检验");
  page.Header({"测站", "照准", "残差(mm)", "先验中误差(mm)", "多余观测分量", "w", "MDB(mm)"});
  for (const ObservationCheck& c : result.checks.observations) {
    if (c.kind != kTrigHeightCheck) continue;
    page.Row(c.flagged);
    page.Cell(HtmlEscape(c.station));
    page.Cell(HtmlEscape(c.target));
    page.Cell(FixedOrEmpty(c.residual, 1));
    page.Cell(FixedOrEmpty(c.standardError, 1));
    page.Cell(FixedOrEmpty(c.redundancy, 3));
    page.Cell(c.uncontrolled ? "" : FixedOrEmpty(c.w, 2));
    page.Cell(c.uncontrolled ? "" : FixedOrEmpty(c.mdb, 1));
    page.EndRow();
  }
  page.EndTable();
}

}  // namespace

Outcome WriteTrigReport(const TrigReportContent& content, const std::string& path, const Feedback& feedback) {
  ExportFile out(path, ExportFile::Content::kText, feedback);
  ReportPage page(out);
  out.Put(HtmlPageHead(content.title.empty() ? kTitle : HtmlEscape(content.title), DrawingMarkup::kSvg));
  out.Put(HtmlTitleParagraph(kTitle));
  if (content.network != nullptr) {
    const Names names(*content.network);
    PutReduction(page, content, names);
    PutReciprocal(page, content, names);
  }
  PutMisclosures(page, content);
  if (content.levelling != nullptr && !content.levelling->heights.empty()) PutAdjustment(page, *content.levelling);
  out.Put(HtmlPageTail());
  return out.Commit();
}

}  // namespace varo
