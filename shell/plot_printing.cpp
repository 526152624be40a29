// SPDX-License-Identifier: Apache-2.0
#include "shell/plot_printing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <cmath>

#include "core/number_text.h"
#include "plot/plot_painter.h"
#include "shell/table_printing.h"

namespace varo::shell {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr int kTitleLines = 4;

// A scale denominator as it is written, rounded to three significant digits.
QString RoundDenominator(double n) {
  if (!(n > 0) || !std::isfinite(n)) return "—";
  const double magnitude = std::pow(10.0, std::max(0.0, std::floor(std::log10(n)) - 2));
  return QString::number(static_cast<long long>(std::llround(std::round(n / magnitude) * magnitude)));
}

}  // namespace

QStringList PlotTitleLines(const WindowDocument& document, double scaleDenominator, const QDate& date) {
  QStringList lines;
  lines << QCoreApplication::translate("varo::shell::PlotPrinting", "%1 控制网图")
               .arg(document.network.title.empty() ? QCoreApplication::translate("varo::shell::PlotPrinting", "控制网")
                                                   : QString::fromStdString(document.network.title));
  lines << QCoreApplication::translate("varo::shell::PlotPrinting", "比例尺 1:%1    打印日期 %2")
               .arg(RoundDenominator(scaleDenominator), date.toString("yyyy-MM-dd"));
  QString m0;
  if (document.planarResult && document.planarResult->summary.adjusted)
    m0 += QCoreApplication::translate("varo::shell::PlotPrinting", "平面网 m0 = %1″    ")
              .arg(QString::fromStdString(FormatFixed(document.planarResult->checks.m0, 3)));
  if (document.levellingResult && document.levellingResult->summary.adjusted)
    m0 += QCoreApplication::translate("varo::shell::PlotPrinting", "水准网 m0 = %1 mm/√km")
              .arg(QString::fromStdString(FormatFixed(document.levellingResult->checks.m0, 3)));
  if (document.PlanarStale() || document.LevellingStale())
    m0 += QCoreApplication::translate("varo::shell::PlotPrinting", "(观测值已修改, 结果待重新平差)");
  lines << (m0.isEmpty() ? QCoreApplication::translate("varo::shell::PlotPrinting", "尚未平差") : m0.trimmed());
  return lines;
}

void PrintPlot(QPainter& painter, QPagedPaintDevice& device, const plot::NetworkPlot& drawn,
               const WindowDocument& document) {
  const QRectF page(0, 0, device.width(), device.height());
  painter.setFont(TablePrintFont());
  const QFontMetricsF metrics(painter.font(), &device);
  const double block = kTitleLines * metrics.height() * 1.4;
  // The whole network, whatever the screen shows: the print fits the page.
  const QRectF plotRect(page.left(), page.top(), page.width(), page.height() - block);
  const plot::PlotFrame frame =
      plot::PaintNetwork(painter, plotRect, drawn, plot::PlotView{}, plot::PlotMedium::kPaper);
  const double devicePixelsPerMetre = device.logicalDpiX() / kMetresPerInch;
  const double denominator = devicePixelsPerMetre / frame.scale;
  painter.save();
  painter.setFont(TablePrintFont());
  painter.setPen(Qt::black);
  const QRectF box(page.left(), page.bottom() - block, page.width(), block);
  painter.drawRect(box);
  const QStringList lines = PlotTitleLines(document, denominator, QDate::currentDate());
  double top = box.top() + metrics.height() * 0.4;
  for (const QString& line : lines) {
    painter.drawText(QRectF(box.left() + metrics.height(), top, box.width(), metrics.height() * 1.4),
                     Qt::AlignLeft | Qt::AlignVCenter, line);
    top += metrics.height() * 1.4;
  }
  painter.restore();
}

}  // namespace varo::shell
