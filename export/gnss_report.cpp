// SPDX-License-Identifier: Apache-2.0
#include "export/gnss_report.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "export/export_file.h"
#include "export/page_frame.h"
#include "export/quality_report.h"
#include "export/report_page.h"
#include "export/table_values.h"

namespace varo {

namespace {

constexpr std::string_view kTitle = "GNSS 网 平 差 报 告";
constexpr double kMillimetresPerMetre = 1000.0;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

using Page = ReportPage;

std::string Mm(double metres) { return FixedOrEmpty(metres * kMillimetresPerMetre, 1); }

void PutBaselineChecks(Page& page, const GnssBaselineChecks& checks, const GnssPrecision& precision) {
  const GnssPrecision::Parts parts = precision.Coefficients();
  page.Caption("基线检验（" + std::string(GnssGradeName(precision.grade)) + "：a = " + FormatFixed(parts.a, 1) +
               "mm，b = " + FormatFixed(parts.b, 1) + "mm/km）");
  page.Header({"环", "基线数", "环长(m)", "WX(mm)", "WY(mm)", "WZ(mm)", "W(mm)", "分量限差(mm)", "全长限差(mm)"});
  for (const GnssLoopClosure& loop : checks.loops) {
    std::string points;
    for (const std::string& p : loop.points) {
      if (!points.empty()) points += '-';
      points += HtmlEscape(p);
    }
    page.Row(loop.exceeded);
    page.Cell((loop.synchronous ? "同步环 " : "异步环 ") + points);
    page.Cell(FormatInt(static_cast<long long>(loop.baselines.size())));
    page.Cell(FixedOrEmpty(loop.lengthMetres, 3));
    for (const double w : loop.misclosureMm) page.Cell(FixedOrEmpty(w, 1));
    page.Cell(FixedOrEmpty(loop.totalMm, 1));
    page.Cell(FixedOrEmpty(loop.componentToleranceMm, 1));
    page.Cell(FixedOrEmpty(loop.totalToleranceMm, 1));
    page.EndRow();
  }
  page.EndTable();
  if (checks.repeated.empty()) return;
  page.Caption("重复基线较差");
  page.Header({"基线", "时段", "边长(m)", "边长(m)", "较差(mm)", "限差(mm)"});
  for (const GnssRepeatedBaseline& r : checks.repeated) {
    page.Row(r.exceeded);
    page.Cell(HtmlEscape(r.from) + "-" + HtmlEscape(r.to));
    page.Cell(HtmlEscape(r.firstSession) + " / " + HtmlEscape(r.secondSession));
    page.Cell(FixedOrEmpty(r.firstLengthMetres, 4));
    page.Cell(FixedOrEmpty(r.secondLengthMetres, 4));
    page.Cell(FixedOrEmpty(r.differenceMm, 1));
    page.Cell(FixedOrEmpty(r.toleranceMm, 1));
    page.EndRow();
  }
  page.EndTable();
}

void PutSummary(Page& page, std::string_view caption, const GnssResult& result) {
  page.Caption(caption);
  page.Header({"m0", "多余观测数", "未知数个数", "观测值个数", "[pvv]/σ0²", "χ² 下限", "χ² 上限", "整体检验"});
  const GlobalTest& g = result.checks.global;
  page.Row(g.applicable && !g.passed);
  page.Cell(FixedOrEmpty(result.summary.m0, 3));
  page.Cell(FormatInt(result.summary.redundancy));
  page.Cell(FormatInt(result.summary.unknowns));
  page.Cell(FormatInt(result.summary.observations));
  page.Cell(g.applicable ? FixedOrEmpty(g.statistic, 2) : "");
  page.Cell(g.applicable ? FixedOrEmpty(g.lower, 2) : "");
  page.Cell(g.applicable ? FixedOrEmpty(g.upper, 2) : "");
  page.Cell(GlobalTestVerdict(g));
  page.EndRow();
  page.EndTable();
  bool anyKnown = false;
  for (const GnssPointEstimate& e : result.points) anyKnown = anyKnown || e.knownNotHeld;
  if (!anyKnown) return;
  page.Caption("已知点检验（已知值 − 平差值）");
  page.Header({"点名", "dN(mm)", "dE(mm)", "dU(mm)", "T", "结论"});
  for (const GnssPointEstimate& e : result.points) {
    if (!e.knownNotHeld) continue;
    page.Row(e.misfitFlagged);
    page.Cell(HtmlEscape(e.name));
    for (const double d : e.misfitNeu) page.Cell(FixedOrEmpty(d, 1));
    page.Cell(FixedOrEmpty(e.misfitStatistic, 2));
    page.Cell(e.misfitFlagged ? "不符" : "相符");
    page.EndRow();
  }
  page.EndTable();
}

void PutPoints(Page& page, const GnssResult& result, bool grid) {
  bool geoid = false;
  for (const GnssPointEstimate& e : result.points) geoid = geoid || std::isfinite(e.orthometricHeight);
  page.Caption("点位成果（CGCS2000）");
  std::vector<std::string_view> headers = {"点名", "X(m)", "Y(m)", "Z(m)", "B(°)", "L(°)", "H(m)"};
  if (geoid) headers.push_back("h(m)");
  if (grid) headers.insert(headers.end(), {"x(m)", "y(m)"});
  headers.insert(headers.end(), {"σN(mm)", "σE(mm)", "σU(mm)", "MP(mm)", "E(mm)", "F(mm)", "长轴方位(°)"});
  page.Header(headers);
  for (const GnssPointEstimate& e : result.points) {
    page.Row(false);
    page.Cell(HtmlEscape(e.name) + (e.held ? "*" : ""));
    for (const double c : e.xyz) page.Cell(FixedOrEmpty(c, 4));
    page.Cell(FixedOrEmpty(e.latitude, 9));
    page.Cell(FixedOrEmpty(e.longitude, 9));
    page.Cell(FixedOrEmpty(e.height, 4));
    if (geoid) page.Cell(FixedOrEmpty(e.orthometricHeight, 4));
    if (grid) {
      page.Cell(FixedOrEmpty(e.gridNorthing, 4));
      page.Cell(FixedOrEmpty(e.gridEasting, 4));
    }
    for (const double m : {e.sigmaNorth, e.sigmaEast, e.sigmaUp, e.mp, e.ellipseE, e.ellipseF})
      page.Cell(e.held ? "" : Mm(m));
    page.Cell(e.held ? "" : FixedOrEmpty(e.ellipseAzimuth * kDegreesPerRadian, 1));
    page.EndRow();
  }
  page.EndTable();
  page.Paragraph(geoid
                     ? "* 起算点。B、L 为大地纬度、经度，H 为大地高，h 为 H 减去高程异常（大地水准面差距）所得的高程；"
                       "σN、σE、σU 为北、东、高方向中误差。"
                     : "* 起算点。B、L 为大地纬度、经度，H 为大地高；σN、σE、σU 为北、东、高方向中误差。");
}

void PutVectors(Page& page, const GnssResult& result) {
  page.Caption("基线改正数与检验");
  page.Header({"起点", "终点", "时段", "边长(m)", "vN(mm)", "vE(mm)", "vU(mm)", "多余观测分量", "T", "临界值"});
  for (const GnssVectorCheck& v : result.vectors) {
    page.Row(v.flagged);
    page.Cell(HtmlEscape(v.from));
    page.Cell(HtmlEscape(v.to));
    page.Cell(HtmlEscape(v.session));
    page.Cell(FixedOrEmpty(v.lengthMetres, 3));
    for (const double r : v.residualNeu) page.Cell(FixedOrEmpty(r, 1));
    page.Cell(FixedOrEmpty(v.redundancy, 2));
    page.Cell(FixedOrEmpty(v.statistic, 2));
    page.Cell(FixedOrEmpty(v.criticalValue, 2));
    page.EndRow();
  }
  page.EndTable();
}

}  // namespace

Outcome WriteGnssReport(const GnssReportContent& content, const std::string& path, const Feedback& feedback) {
  ExportFile out(path, ExportFile::Content::kText, feedback);
  Page page(out);
  out.Put(HtmlPageHead(content.title.empty() ? kTitle : HtmlEscape(content.title), DrawingMarkup::kSvg));
  out.Put(HtmlTitleParagraph(kTitle));
  if (content.baselineChecks) PutBaselineChecks(page, *content.baselineChecks, content.precision);
  if (content.free) PutSummary(page, "无约束平差", *content.free);
  if (content.constrained) PutSummary(page, "约束平差", *content.constrained);
  const GnssResult* shown = content.constrained ? content.constrained : content.free;
  if (shown) {
    PutPoints(page, *shown, content.gridCoordinates);
    PutVectors(page, *shown);
  }
  out.Put(HtmlPageTail());
  return out.Commit();
}

}  // namespace varo
