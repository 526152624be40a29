// SPDX-License-Identifier: Apache-2.0
#include "export/svg_fragments.h"

#include "core/angles.h"
#include "core/number_text.h"

namespace varo {

namespace {

constexpr double kKnownMarkHalfPt = 4.0;
constexpr int kEllipseDecimals = 6;
// The VML label is a text box whose top lies 6 pt above the point and whose
// text is inset 7.2 pt from its left edge and 3.6 pt from its top; a 12 pt
// line of text has its baseline about 10.4 pt below its top.
constexpr double kLabelInsetPt = 7.2;
constexpr double kLabelBaselineBelowPointPt = -6.0 + 3.6 + 10.4;

std::string Fixed6(double value) { return FormatFixed(value, kEllipseDecimals); }

}  // namespace

std::string SvgLine(double x1Pt, double y1Pt, double x2Pt, double y2Pt) {
  return "<line x1='" + Fixed3(x1Pt) + "' y1='" + Fixed3(y1Pt) + "' x2='" + Fixed3(x2Pt) + "' y2='" +
         Fixed3(y2Pt) + "'/>\n";
}

std::string SvgKnownMark(double xPt, double yPt) {
  return "<rect x='" + Fixed3(xPt - kKnownMarkHalfPt) + "' y='" + Fixed3(yPt - kKnownMarkHalfPt) +
         "' width='8' height='8' fill='lime'/>\n";
}

std::string SvgPointMark(double xPt, double yPt) {
  return "<circle cx='" + Fixed3(xPt) + "' cy='" + Fixed3(yPt) + "' r='2' fill='red'/>\n";
}

std::string SvgEllipse(double xPt, double yPt, double angleRadians, double aPt, double bPt) {
  const std::string cx = Fixed6(xPt);
  const std::string cy = Fixed6(yPt);
  return "<ellipse cx='" + cx + "' cy='" + cy + "' rx='" + Fixed6(bPt) + "' ry='" + Fixed6(aPt) +
         "' transform='rotate(" + Fixed6(angleRadians * kDegreesPerRadian) + " " + cx + " " + cy + ")'/>\n";
}

std::string SvgLabel(double xPt, double yPt, std::string_view name) {
  std::string label = "<text x='" + Fixed3(xPt + kLabelInsetPt) + "' y='" +
                      Fixed3(yPt + kLabelBaselineBelowPointPt) + "'>";
  label += name;
  label += "</text>\n";
  return label;
}

}  // namespace varo
