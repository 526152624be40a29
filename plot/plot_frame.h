// SPDX-License-Identifier: Apache-2.0
#pragma once
// The arithmetic of the network plot: the extent of the located stations,
// the zoom floor, and the frame that puts a station's plane coordinates
// (X north, Y east, metres) at a point of a rectangle (x to the right, y
// downwards), north up and the network centred, for a zoom and a pan.
//
// The larger extent R plus the zoom is the denominator D that the plot's
// basis S (the window's width or height less 50 pixels on the screen, four
// fifths of it on paper) spans: k = S / D pixels per metre.
#include <QPointF>
#include <QRectF>

#include "core/adjusted_network.h"
#include "core/network.h"

namespace varo::plot {

enum class PlotMedium { kScreen, kPaper };

inline constexpr int kZoomStep = 40;                 // metres added to D by one zoom-out step
inline constexpr double kSmallestDenominator = 100;  // metres: zooming in stops there
inline constexpr double kScreenBorder = 50;          // pixels of S short of the basis on the screen
inline constexpr double kPaperShare = 0.8;           // share of the basis that S takes on paper

// Where the located stations lie, and the largest semi-major axis of their
// error ellipses. The first located station seeds it: a station without
// plane coordinates (a levelling benchmark read into the same window) would
// otherwise put its (0, 0) into the extent and shrink the network to a dot.
struct PlotExtent {
  double minX = 0.0, maxX = 0.0;  // north
  double minY = 0.0, maxY = 0.0;  // east
  double maxE = 0.0;              // metres; 0: no ellipse computed

  double NorthSpan() const { return maxX - minX; }
  double EastSpan() const { return maxY - minY; }
  double Larger() const { return NorthSpan() > EastSpan() ? NorthSpan() : EastSpan(); }
};

PlotExtent MeasurePlotExtent(const AdjustedNetwork& adjusted);

// The zoom and pan of one view; all 0 shows the whole network.
struct PlotView {
  int zoom = 0;  // metres added to the larger extent: smaller is a larger plot
  int panX = 0;  // pixels
  int panY = 0;
};

// The zoom a plot of larger extent R can show: where R + zoom falls below
// 100 m, the zoom comes back by whole steps until it does not (one step
// after a single step too far).
int FlooredZoom(double larger, int zoom);

struct PlotFrame {
  QRectF rect;
  double basis = 0.0;        // g: the rectangle's width or height
  double span = 0.0;         // S: the length that D is drawn
  double denominator = 0.0;  // D, metres
  double scale = 0.0;        // k = S / D, pixels per metre
  double minX = 0.0, minY = 0.0;
  double marginX = 0.0, marginY = 0.0;  // centring offsets, pan included

  // The point of the rectangle where the plane position (x north, y east) lies.
  QPointF At(double x, double y) const {
    return {rect.left() + (y - minY) * scale + marginX, rect.top() + rect.height() - (x - minX) * scale - marginY};
  }
  QPointF At(const CCoordinate& c) const { return At(c.x, c.y); }
  // The plane position (x north, y east, metres) at a point of the
  // rectangle: At's inverse.
  QPointF PlaneAt(QPointF point) const {
    return {minX + (rect.top() + rect.height() - marginY - point.y()) / scale,
            minY + (point.x() - rect.left() - marginX) / scale};
  }
};

// The frame of a plot of extent in rect for the view; the view's zoom is
// taken floored.
PlotFrame FramePlot(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, const PlotView& view);

// The view of that denominator (floored) whose frame puts the plane
// position (x north, y east) at the point `at` of the rectangle, to the
// pixel the pan rounds to.
PlotView PlacedAt(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, double denominator, double x,
                  double y, QPointF at);

// The view whose denominator is the view's divided by factor (above 1
// zooms in; the zoom floor holds), panned so that the plane position at
// the point `at` of the rectangle stays there: a zoom about the cursor.
PlotView ZoomedAbout(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, const PlotView& view, QPointF at,
                     double factor);

// The view that shows the plane position (x north, y east) at the
// rectangle's centre with the denominator given (floored).
PlotView CentredOn(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, double x, double y,
                   double denominator);

}  // namespace varo::plot
