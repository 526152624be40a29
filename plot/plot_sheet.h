// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plot on a sheet of paper (a printed page, a PDF, SVG or PNG file):
// the network at a scale 1:N above a title block that names it, with the
// scale, the date, m0 of each adjusted track and the ellipses' factor and
// confidence. The scale is the one asked for, whatever the screen's zoom,
// or the smallest round scale (1, 2, 2.5 or 5 times a power of ten) at
// which the whole network fits; either way the sheet prints it exactly.
#include <QDate>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <optional>

#include "core/adjusted_network.h"
#include "plot/network_plot.h"
#include "plot/plot_frame.h"
#include "plot/plot_painter.h"

namespace varo::plot {

struct SheetScale {
  double denominator = 0;  // N of 1:N; 0: the smallest round scale that fits the network
  // The plane position (x north, y east) at the plot's centre; none: the
  // centre of the network.
  std::optional<QPointF> centre;
};

// What the title block says beside the numbers of the results.
struct SheetText {
  QString title;  // the network's name; empty: "控制网"
  QDate date;
  QString note;  // after the m0 line: that the results are stale; empty: none
};

// The smallest of 1, 2, 2.5 and 5 times a power of ten not below the value.
double RoundUpScale(double denominator);

// The frame of the plot at 1:denominator in rect, on a device of that many
// pixels per metre of paper, with the plane position centre at the
// rectangle's centre.
PlotFrame FrameAtScale(const PlotExtent& extent, const QRectF& rect, double devicePixelsPerMetre, double denominator,
                       QPointF centre);

// The title block's lines: "<name> 控制网图", "比例尺 1:N    打印日期 …",
// the m0 of each adjusted track (with the note), and what the ellipses are
// when the plot draws any.
QStringList SheetTitleLines(const AdjustedNetwork& adjusted, const SheetText& text, double denominator,
                            double ellipseFactor, const EllipseConfidence& confidence);

// Paints the sheet into page (device pixels) and returns the denominator
// used.
double PaintSheet(QPainter& painter, const QRectF& page, double devicePixelsPerMetre, const NetworkPlot& plot,
                  const PlotStyle& style, const SheetScale& scale, const SheetText& text);

// The font of the title block, 10 points on the device.
QFont SheetFont();

}  // namespace varo::plot
