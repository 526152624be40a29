// SPDX-License-Identifier: Apache-2.0
#include "export/vml_fragments.h"

#include "core/angles.h"
#include "core/number_text.h"

namespace varo {

namespace {

// Builds each VML element as a string, with its position written in points. Shapes given by their
// centre are converted to a left and top corner plus full width and height. The z-index values fix
// the stacking whatever order the elements are written in: ellipses and labels at 1, lines at 2,
// marks at 3, so marks cover the line ends.
constexpr double kKnownMarkHalfPt = 4.0;
constexpr double kPointMarkHalfPt = 2.0;
constexpr double kLabelRisePt = 6.0;
constexpr int kEllipseDecimals = 6;  // "%f"

std::string Fixed6(double value) { return FormatFixed(value, kEllipseDecimals); }

}  // namespace

std::string VmlLine(double x1Pt, double y1Pt, double x2Pt, double y2Pt) {
  return "<v:line style='position:absolute;left:0;text-align:left;top:0;z-index:2' from=\"" +
         Fixed3(x1Pt) + "pt," + Fixed3(y1Pt) + "pt\" to=\"" + Fixed3(x2Pt) + "pt," + Fixed3(y2Pt) +
         "pt\" strokeweight=\".25pt\"/>";
}

std::string VmlKnownMark(double xPt, double yPt) {
  // The corner lies half the 8 pt side from the centre: a point at (50, 30) gives left 46 and top
  // 26.
  return "<v:rect style='position:absolute;left:" + Fixed3(xPt - kKnownMarkHalfPt) +
         "pt;top:" + Fixed3(yPt - kKnownMarkHalfPt) +
         "pt;width:8pt;height:8pt; z-index:3' fillcolor=\"lime\" strokeweight=\".25pt\" />\n";
}

std::string VmlPointMark(double xPt, double yPt) {
  return "<v:oval style='position:absolute;left:" + Fixed3(xPt - kPointMarkHalfPt) +
         "pt;top:" + Fixed3(yPt - kPointMarkHalfPt) +
         "pt;width:4pt;height:4pt; z-index:3' fillcolor=\"red\" strokeweight=\".25pt\" />\n";
}

std::string VmlEllipse(double xPt, double yPt, double angleRadians, double aPt, double bPt) {
  // The box is laid out unrotated and then turned about its own centre, so the centre stays on the
  // point. At (100, 50) with a = 10 and b = 4 it has left 96, top 40, width 8 and height 20.
  return "<v:oval style='position:absolute;left:" + Fixed6(xPt - bPt) + "pt;top:" +
         Fixed6(yPt - aPt) + "pt;width:" + Fixed6(2 * bPt) + "pt;height:" + Fixed6(2 * aPt) +
         "pt;rotation:" + Fixed6(angleRadians * kDegreesPerRadian) +
         ";z-index:1' strokeweight=\".25pt\" />";
}

std::string VmlLabel(double xPt, double yPt, std::string_view name) {
  std::string label = "<v:shape style='position:absolute;left:" + Fixed3(xPt) + "pt;top:" +
                      Fixed3(yPt - kLabelRisePt) +
                      "pt;width:95.25pt;height:27pt;z-index:1' stroked=\"f\"><v:textbox><font "
                      "size=\"3\">";
  label += name;
  label += "</font></v:textbox></v:shape>";
  return label;
}

}  // namespace varo
