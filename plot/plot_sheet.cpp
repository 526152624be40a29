// SPDX-License-Identifier: Apache-2.0
#include "plot/plot_sheet.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "core/texts.h"

namespace varo::plot {

namespace {

constexpr double kSheetPoints = 10;
constexpr int kTitleLines = 4;
// The share of the plot's area the network may take at the fitting scale:
// some room stays for the names at its edges.
constexpr double kFittingShare = 0.9;

// A scale denominator as it is written: to three significant digits
// (exact for the round scales the sheets use).
QString RoundDenominator(double n) {
  if (!(n > 0) || !std::isfinite(n)) return "—";
  const double magnitude = std::pow(10.0, std::max(0.0, std::floor(std::log10(n)) - 2));
  return QString::number(static_cast<long long>(std::llround(std::round(n / magnitude) * magnitude)));
}

// A catalog text without arguments, for the sheet.
QString Fixed(TextId id) { return QString::fromUtf8(FixedText(id)); }

}  // namespace

QFont SheetFont() {
  QFont font;
  // The first is SimSun by its Chinese name, a font's name and no word.
  font.setFamilies({QString::fromUtf8("\u5b8b\u4f53"), "SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
  font.setPointSizeF(kSheetPoints);
  return font;
}

double RoundUpScale(double denominator) {
  if (!std::isfinite(denominator) || !(denominator > 0)) return 0;
  const double power = std::pow(10.0, std::floor(std::log10(denominator)));
  for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (step * power >= denominator * (1 - 1e-12)) return step * power;
  return 10 * power;
}

PlotFrame FrameAtScale(const PlotExtent& extent, const QRectF& rect, double devicePixelsPerMetre, double denominator,
                       QPointF centre) {
  PlotFrame f = FramePlot(extent, rect, PlotMedium::kPaper, PlotView{});
  f.scale = devicePixelsPerMetre / denominator;
  f.denominator = f.span / f.scale;
  // At(x, y) is the rectangle's centre for the centre's (x, y).
  f.marginX = rect.width() / 2 - (centre.y() - f.minY) * f.scale;
  f.marginY = rect.height() / 2 - (centre.x() - f.minX) * f.scale;
  return f;
}

QStringList SheetTitleLines(const AdjustedNetwork& adjusted, const SheetText& text, double denominator,
                            double ellipseFactor, const EllipseConfidence& confidence) {
  QStringList lines;
  const QString title = text.title.isEmpty() ? Fixed(TextId::kPlotSheetUntitled) : text.title;
  lines << QString::fromStdString(Text(TextId::kPlotSheetTitle, title.toStdString()));
  lines << QString::fromStdString(Text(TextId::kPlotSheetScaleDate, RoundDenominator(denominator).toStdString(),
                                       text.date.toString("yyyy-MM-dd").toStdString()));
  QString m0;
  if (const PlanarResult* planar = adjusted.Planar(); planar && planar->summary.adjusted)
    m0 += QString::fromStdString(Text(TextId::kPlotSheetPlanarM0, FormatFixed(planar->checks.m0, 3)));
  if (const LevellingResult* levelling = adjusted.Levelling(); levelling && levelling->summary.adjusted)
    m0 += QString::fromStdString(Text(TextId::kPlotSheetLevellingM0, FormatFixed(levelling->checks.m0, 3)));
  m0 += text.note;
  lines << (m0.isEmpty() ? Fixed(TextId::kPlotSheetNotAdjusted) : m0.trimmed());
  if (ellipseFactor > 0) lines << EllipseScaleText(ellipseFactor, confidence);
  return lines;
}

double PaintSheet(QPainter& painter, const QRectF& page, double devicePixelsPerMetre, const NetworkPlot& plot,
                  const PlotStyle& style, const SheetScale& scale, const SheetText& text) {
  painter.save();
  painter.setFont(SheetFont());
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double line = metrics.height() * 1.4;
  const double block = kTitleLines * line + metrics.height() * 0.6;
  const QRectF plotRect(page.left(), page.top(), page.width(), page.height() - block);
  const PlotExtent& extent = plot.Extent();
  double denominator = scale.denominator;
  if (!(denominator > 0)) {
    // The whole network: the larger of its two spans on the paper's side.
    const double across = extent.EastSpan() * devicePixelsPerMetre / (plotRect.width() * kFittingShare);
    const double up = extent.NorthSpan() * devicePixelsPerMetre / (plotRect.height() * kFittingShare);
    denominator = RoundUpScale(std::max({across, up, 1.0}));
  }
  const QPointF centre =
      scale.centre.value_or(QPointF((extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2));
  const PlotFrame frame = FrameAtScale(extent, plotRect, devicePixelsPerMetre, denominator, centre);
  PaintNetworkInFrame(painter, frame, plot, PlotMedium::kPaper, style);
  const double factor = style.layers.ellipses ? EllipseFactor(plot, frame, PlotMedium::kPaper, style) : 0.0;

  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.setFont(SheetFont());
  const QRectF box(page.left(), page.bottom() - block, page.width(), block);
  painter.drawRect(box);
  double top = box.top() + metrics.height() * 0.3;
  for (const QString& l : SheetTitleLines(plot.Adjusted(), text, denominator, factor, style.confidence)) {
    painter.drawText(QRectF(box.left() + metrics.height(), top, box.width() - metrics.height(), line),
                     Qt::AlignLeft | Qt::AlignVCenter, l);
    top += line;
  }
  painter.restore();
  return denominator;
}

}  // namespace varo::plot
