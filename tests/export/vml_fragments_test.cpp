// SPDX-License-Identifier: Apache-2.0
#include "export/vml_fragments.h"

#include <gtest/gtest.h>

namespace varo {
namespace {

TEST(VmlFragments, LineWritesBothEndsWithThreeDecimals) {
  // Each coordinate is rounded to three decimals, so 227.12345 becomes 227.123. A tiny negative
  // value keeps its sign, so -0.0004 is written as -0.000.
  EXPECT_EQ(VmlLine(225, 475, 227.12345, -0.0004),
            "<v:line style='position:absolute;left:0;text-align:left;top:0;z-index:2' "
            "from=\"225.000pt,475.000pt\" to=\"227.123pt,-0.000pt\" strokeweight=\".25pt\"/>");
}

TEST(VmlFragments, MarksAreCentredOnThePoint) {
  // The box is 8pt wide, so its corner lies 4pt before the point: 100 - 4 = 96 and 50.5 - 4 =
  // 46.5.
  EXPECT_EQ(VmlKnownMark(100, 50.5),
            "<v:rect style='position:absolute;left:96.000pt;top:46.500pt;width:8pt;height:8pt; "
            "z-index:3' fillcolor=\"lime\" strokeweight=\".25pt\" />\n");
  EXPECT_EQ(VmlPointMark(2, 1),
            "<v:oval style='position:absolute;left:0.000pt;top:-1.000pt;width:4pt;height:4pt; "
            "z-index:3' fillcolor=\"red\" strokeweight=\".25pt\" />\n");
}

// The box is given before rotation, with width 2b = 10 and height 2a = 20, so its corner is (100 -
// 5, 200 - 10). The angle comes in as radians.
TEST(VmlFragments, EllipseUsesSixDecimalsAndDegrees) {
  // a = 10 pt along the azimuth 30°, b = 5 pt across it.
  EXPECT_EQ(VmlEllipse(100, 200, 0.5235987755982988, 10, 5),
            "<v:oval style='position:absolute;left:95.000000pt;top:190.000000pt;width:10.000000pt;"
            "height:20.000000pt;rotation:30.000000;z-index:1' strokeweight=\".25pt\" />");
  // A negative angle stays negative in degrees and is not wrapped into 0 to 360.
  EXPECT_EQ(VmlEllipse(0, 0, -0.3, 0.25, 0.125),
            "<v:oval style='position:absolute;left:-0.125000pt;top:-0.250000pt;width:0.250000pt;"
            "height:0.500000pt;rotation:-17.188734;z-index:1' strokeweight=\".25pt\" />");
}

TEST(VmlFragments, LabelSitsSixPointsAboveThePoint) {
  // Only the top is shifted, 20 - 6 = 14; the left edge is x itself.
  EXPECT_EQ(VmlLabel(10, 20, "导1"),
            "<v:shape style='position:absolute;left:10.000pt;top:14.000pt;width:95.25pt;"
            "height:27pt;z-index:1' stroked=\"f\"><v:textbox><font size=\"3\">导1</font>"
            "</v:textbox></v:shape>");
}

}  // namespace
}  // namespace varo
