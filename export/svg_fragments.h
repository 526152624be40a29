// SPDX-License-Identifier: Apache-2.0
#pragma once
// The SVG elements of the network drawing. Positions and sizes are in the
// drawing's user units, which are page points from the top-left corner of its
// box, x to the right and y downwards; the strokes, fills and fonts are set
// on the groups that hold the elements. Lines, marks and labels write their
// numbers with three decimals, ellipses with six; each element ends with a
// line feed.
#include <string>
#include <string_view>

namespace varo {

// A line from (x1, y1) to (x2, y2).
std::string SvgLine(double x1Pt, double y1Pt, double x2Pt, double y2Pt);
// An 8 pt lime square centred on (x, y), for a control point.
std::string SvgKnownMark(double xPt, double yPt);
// A 4 pt red dot centred on (x, y), for a new point.
std::string SvgPointMark(double xPt, double yPt);
// An ellipse centred on (x, y) with vertical semi-axis a and horizontal
// semi-axis b, turned clockwise by angle (radians, written in degrees), so
// that the a-axis points along the azimuth angle.
std::string SvgEllipse(double xPt, double yPt, double angleRadians, double aPt, double bPt);
// A name beside the point (x, y), where the word processor's text box of the
// VML drawing shows it. name is put in as it is.
std::string SvgLabel(double xPt, double yPt, std::string_view name);

}  // namespace varo
