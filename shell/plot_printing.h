// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plot of a window on paper: the sheet of plot_sheet.h with the
// window's name, the date and whether its results are stale.
#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <optional>

#include "app/window_document.h"
#include "plot/network_plot.h"
#include "plot/plot_painter.h"

class QPagedPaintDevice;

namespace varo::shell {

// The title block's lines: the network's name, the date, the scale of the
// printed plot (scaleDenominator, 1:N), m0 of each adjusted track and, when
// ellipses are drawn, their factor and confidence.
QStringList PlotTitleLines(const WindowDocument& document, double scaleDenominator, const QDate& date,
                           double ellipseFactor = 0, const plot::PlotStyle& style = {});

// Paints the plot on the page of device above its title block: in the
// style given, at 1:denominator about the plane position centre, or the
// whole network fitted at a round scale (denominator 0). Returns the
// denominator printed.
double PrintPlot(QPainter& painter, QPagedPaintDevice& device, const plot::NetworkPlot& drawn,
                 const WindowDocument& document, const plot::PlotStyle& style = {}, double denominator = 0,
                 std::optional<QPointF> centre = std::nullopt);

}  // namespace varo::shell
