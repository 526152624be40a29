// SPDX-License-Identifier: Apache-2.0
#pragma once
// The VML elements of the network drawing. Positions are page points from the
// top-left corner, x to the right and y downwards. Lines and marks write
// their numbers with three decimals, ellipses with six.
#include <string>
#include <string_view>

namespace varo {

// A 0.25 pt line from (x1, y1) to (x2, y2); no line feed follows.
std::string VmlLine(double x1Pt, double y1Pt, double x2Pt, double y2Pt);
// An 8 pt lime square centred on (x, y), for a control point; ends with a line feed.
std::string VmlKnownMark(double xPt, double yPt);
// A 4 pt red dot centred on (x, y), for a new point; ends with a line feed.
std::string VmlPointMark(double xPt, double yPt);
// An ellipse centred on (x, y) with vertical semi-axis a and horizontal
// semi-axis b, turned clockwise by angle (radians, written in degrees), so
// that the a-axis points along the azimuth angle. No line feed follows.
std::string VmlEllipse(double xPt, double yPt, double angleRadians, double aPt, double bPt);
// A borderless 95.25 × 27 pt text box whose left edge is at x and whose top
// is 6 pt above y. name is put in as it is; no line feed follows.
std::string VmlLabel(double xPt, double yPt, std::string_view name);

}  // namespace varo
