// SPDX-License-Identifier: Apache-2.0
#pragma once
// The page geometry of the network drawing, shared by its VML and SVG
// writers: the scale into a page box 450 pt wide and 500 pt high, the
// stations' positions in it, and the elements in the order they are drawn —
// one line per planar observation (a double stroke between two control
// points), a mark on every sighted station (a square on a control point, a
// dot and an error ellipse on any other) and the name of every sighted
// station.
//
// The scale comes from the extent of the located stations (the first station
// of the list always counts). When that extent is zero or not a number — a
// single located station, all at one point — every station is placed at the
// centre of the box and no ellipse is drawn; so too when no error ellipse has
// been computed (largest E is 0). An element whose position or size is not a
// finite number is left out, so a page never carries "nan" or "inf".
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/adjusted_network.h"
#include "core/network.h"
#include "export/table_values.h"

namespace varo {

inline constexpr double kDrawingBoxWidthPt = 450.0;
inline constexpr double kDrawingBoxHeightPt = 500.0;

// Positions are page points from the top-left corner of the box, x to the
// right and y downwards, with topPt added to every y.
struct PagePoint {
  double xPt, yPt;
};

// Where the drawing puts a station: its coordinates scaled by the extent of
// the network, north up, centred in the box; without a scale, the centre of
// the box. Every station has its place, drawn or not.
struct BoxPlacing {
  bool scalable = false;
  double minX = 0.0, minY = 0.0;  // metres, the extent's south-west corner
  double f = 0.0;                 // 1 / the larger extent
  double drawingPt = 0.0;         // the length the larger extent is drawn
  double marginX = 0.0, marginY = 0.0;

  PagePoint At(const CCoordinate& c) const {
    if (!scalable) return {kDrawingBoxWidthPt * 0.5, kDrawingBoxHeightPt * 0.5};
    return {(c.y - minY) * f * drawingPt + marginY, kDrawingBoxHeightPt - (c.x - minX) * f * drawingPt - marginX};
  }
};

struct DrawingLine {
  double x1Pt, y1Pt, x2Pt, y2Pt;
  const CStation* from;  // the observing station
  const CStation* to;    // its target
};

struct DrawingMark {
  const CStation* station;
  double xPt, yPt;
  bool control;      // a square; otherwise a dot, with the ellipse when hasEllipse
  bool hasEllipse;
  double azimuthRadians;  // of the major axis, clockwise from north (up)
  double majorPt, minorPt;  // semi-axes
};

struct DrawingLabel {
  const CStation* station;
  double xPt, yPt;  // the station's position; the name is written beside it
  const std::string* name;
};

class NetworkDrawing {
 public:
  // Scales the network, as shown with its results, into the box. The view
  // must outlive the drawing, and its network stay as it is meanwhile.
  NetworkDrawing(const AdjustedNetwork& adjusted, double topPt);
  NetworkDrawing(AdjustedNetwork&&, double) = delete;  // it would outlive the view

  // A station's position in the box, without topPt.
  PagePoint PositionOf(const CStation& station) const {
    return placing_.At({adjusted_.X(station), adjusted_.Y(station), 0.0});
  }

  // True when the drawing has no element.
  bool Empty() const;

  template <typename Visit>
  void ForEachLine(Visit visit) const;
  template <typename Visit>
  void ForEachMark(Visit visit) const;
  template <typename Visit>
  void ForEachLabel(Visit visit) const;

 private:
  // Calls visit(S, P, T, Q) for every planar observation, S the observing
  // station at P and T its target at Q (box positions), in list order.
  template <typename Visit>
  void ForEachSighting(Visit visit) const;
  static bool AllFinite(std::initializer_list<double> values);
  void PutDoubleStroke(const CStation& s, PagePoint p, const CStation& t, PagePoint q,
                       DrawingLine (&strokes)[2]) const;

  // The largest E is drawn this long; every other E and F in proportion.
  static constexpr double kLargestEllipsePt = 20.0;

  const AdjustedNetwork& adjusted_;
  double topPt_;
  BoxPlacing placing_;
  double ellipseScale_ = 0.0;  // 1 / largest E (per centimetre); 0 draws no ellipse
};

template <typename Visit>
void NetworkDrawing::ForEachSighting(Visit visit) const {
  for (const CStation& s : adjusted_.Network().Stations()) {
    const PagePoint p = PositionOf(s);
    for (const CObservation& node : s.directions)
      if (node.target != nullptr) visit(s, p, *node.target, PositionOf(*node.target));
  }
}

template <typename Visit>
void NetworkDrawing::ForEachLine(Visit visit) const {
  ForEachSighting([&](const CStation& s, PagePoint p, const CStation& t, PagePoint q) {
    if (!AllFinite({p.xPt, p.yPt + topPt_, q.xPt, q.yPt + topPt_})) return;
    if (s.isKnownXY && t.isKnownXY) {
      DrawingLine strokes[2];
      PutDoubleStroke(s, p, t, q, strokes);
      visit(strokes[0]);
      visit(strokes[1]);
    } else {
      visit(DrawingLine{p.xPt, p.yPt + topPt_, q.xPt, q.yPt + topPt_, &s, &t});
    }
  });
}

template <typename Visit>
void NetworkDrawing::ForEachMark(Visit visit) const {
  ForEachSighting([&](const CStation&, PagePoint, const CStation& t, PagePoint q) {
    DrawingMark mark{&t, q.xPt, q.yPt + topPt_, t.isKnownXY, false, adjusted_.EllipseAzimuth(t), 0.0, 0.0};
    if (!AllFinite({mark.xPt, mark.yPt})) return;
    if (!mark.control) {
      mark.majorPt = ellipseScale_ * SemiMajorAxisCm(adjusted_, t) * kLargestEllipsePt;
      mark.minorPt = ellipseScale_ * SemiMinorAxisCm(adjusted_, t) * kLargestEllipsePt;
      mark.hasEllipse = ellipseScale_ > 0 && AllFinite({mark.majorPt, mark.minorPt, mark.azimuthRadians});
    }
    visit(mark);
  });
}

template <typename Visit>
void NetworkDrawing::ForEachLabel(Visit visit) const {
  ForEachSighting([&](const CStation&, PagePoint, const CStation& t, PagePoint q) {
    if (!AllFinite({q.xPt, q.yPt + topPt_})) return;
    visit(DrawingLabel{&t, q.xPt, q.yPt + topPt_, &t.name});
  });
}

}  // namespace varo
