// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plot on paper: the whole network fitted to the page above a title
// block that names it, with the date, the scale 1:N of the printed plot and
// m0 of each adjustment; the legend of the ellipses stands in the plot.
#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include "app/window_document.h"
#include "plot/network_plot.h"

class QPagedPaintDevice;

namespace varo::shell {

// The title block's lines: the network's name, the date, the scale of the
// printed plot (scaleDenominator, 1:N) and m0 of each adjusted track.
QStringList PlotTitleLines(const WindowDocument& document, double scaleDenominator, const QDate& date);

// Paints the plot fitted to the page of device and its title block below it.
void PrintPlot(QPainter& painter, QPagedPaintDevice& device, const plot::NetworkPlot& drawn,
               const WindowDocument& document);

}  // namespace varo::shell
