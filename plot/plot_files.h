// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plot as a file: a PDF page, an SVG drawing or a PNG picture of the
// page asked for, drawn by the plot's one painting with paper's sizes, and
// written like every export (a temporary file renamed over the target; a
// failure leaves the target as it was). Needs a QGuiApplication; a program
// without a display starts one on Qt's offscreen platform
// (OffscreenGuiForPlots).
#include <QGuiApplication>
#include <memory>
#include <optional>
#include <string>

#include "core/adjusted_network.h"
#include "core/outcome.h"
#include "plot/plot_page.h"
#include "plot/plot_painter.h"

namespace varo::plot {

enum class PlotFileKind { kPdf, kSvg, kPng };

// Resolution of the pictures: the PNG's, and the PDF's device pixels.
inline constexpr int kPngDotsPerInch = 150;
inline constexpr int kPdfDotsPerInch = 600;
inline constexpr double kPageMarginMm = 10;

// The kind a file name's ending names (.pdf, .svg, .png, any case).
std::optional<PlotFileKind> PlotFileKindOf(const std::string& path);

// Writes the sheet of the network with its results (plot_sheet.h) to path:
// the whole network at a round scale, or at the page's scale about centre
// (the network's centre when none); no zoom or pan of a screen.
Outcome WritePlotFile(const AdjustedNetwork& adjusted, const std::string& path, PlotFileKind kind, const PlotPage& page,
                      const PlotStyle& style = {}, std::optional<QPointF> centre = {});

// A QGuiApplication for drawing without a display, unless one is running:
// always on the offscreen platform, whatever QT_QPA_PLATFORM names. Null
// when one is running already.
std::unique_ptr<QGuiApplication> OffscreenGuiForPlots();

}  // namespace varo::plot
