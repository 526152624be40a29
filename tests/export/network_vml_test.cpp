// SPDX-License-Identifier: Apache-2.0
#include "export/network_vml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "export/network_drawing.h"
#include "export/vml_fragments.h"
#include "sample_network.h"

namespace varo {
namespace {

using test::AddLocated;

constexpr double kTolerancePt = 1e-9;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Where the drawing of the network puts station in its box.
PagePoint BoxPosition(const AdjustedNetwork& adjusted, const CStation& station, double topPt = 0) {
  return NetworkDrawing(adjusted, topPt).PositionOf(station);
}

void ExpectNoNonFiniteNumber(const std::string& vml) {
  EXPECT_EQ(vml.find("nan"), std::string::npos) << vml;
  EXPECT_EQ(vml.find("inf"), std::string::npos) << vml;
}

TEST(NetworkVml, TwoStationsNorthUpInTheMiddleOfTheBox) {
  CNetwork network;
  CStation& a = AddLocated(network, "A", 0, 0, false);
  CStation& b = AddLocated(network, "B", 100, 0, false);
  a.SetPlanarObservation(100.0, 0.0, &b);

  // W = 450, f = 0.01, mx = 25, my = 225; no ellipse yet (every E is 0).
  EXPECT_EQ(BuildNetworkVml(AdjustedNetwork(network), 0),
            "<v:line style='position:absolute;left:0;text-align:left;top:0;z-index:2' "
            "from=\"225.000pt,475.000pt\" to=\"225.000pt,25.000pt\" strokeweight=\".25pt\"/>"
            "<v:oval style='position:absolute;left:223.000pt;top:23.000pt;width:4pt;height:4pt; "
            "z-index:3' fillcolor=\"red\" strokeweight=\".25pt\" />\n"
            "<v:shape style='position:absolute;left:225.000pt;top:19.000pt;width:95.25pt;"
            "height:27pt;z-index:1' stroked=\"f\"><v:textbox><font size=\"3\">B</font>"
            "</v:textbox></v:shape>");
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), a).xPt, 225.0);
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), a).yPt, 475.0);
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), b).xPt, 225.0);
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), b).yPt, 25.0);
}

TEST(NetworkVml, TopShiftsEveryVerticalPosition) {
  CNetwork network;
  CStation& a = AddLocated(network, "A", 0, 0, false);
  CStation& b = AddLocated(network, "B", 100, 0, false);
  a.SetPlanarObservation(100.0, 0.0, &b);
  const std::string vml = BuildNetworkVml(AdjustedNetwork(network), 587);
  EXPECT_NE(vml.find("from=\"225.000pt,1062.000pt\" to=\"225.000pt,612.000pt\""), std::string::npos);
  EXPECT_NE(vml.find("left:223.000pt;top:610.000pt;"), std::string::npos);
  EXPECT_NE(vml.find("left:225.000pt;top:606.000pt;"), std::string::npos);
  // The positions the drawing keeps are those of the box, without top.
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), b, 587).yPt, 25.0);
}

struct ScaleCase {
  const char* label;
  double bX, bY;          // B's coordinates; A is at the origin
  double aPlotX, aPlotY;  // expected page positions
  double bPlotX, bPlotY;
};

class NetworkVmlScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(NetworkVmlScale, PlacesStationsByTheLargerExtent) {
  const ScaleCase& c = GetParam();
  CNetwork network;
  CStation& a = AddLocated(network, "A", 0, 0, false);
  CStation& b = AddLocated(network, "B", c.bX, c.bY, false);
  const AdjustedNetwork adjusted(network);
  const NetworkDrawing drawing(adjusted, 0);
  EXPECT_NEAR(drawing.PositionOf(a).xPt, c.aPlotX, kTolerancePt);
  EXPECT_NEAR(drawing.PositionOf(a).yPt, c.aPlotY, kTolerancePt);
  EXPECT_NEAR(drawing.PositionOf(b).xPt, c.bPlotX, kTolerancePt);
  EXPECT_NEAR(drawing.PositionOf(b).yPt, c.bPlotY, kTolerancePt);
}

INSTANTIATE_TEST_SUITE_P(
    Extents, NetworkVmlScale,
    testing::Values(
        // dY / dX = 0.9 exactly: still drawn 450 pt, mx = 25, my = 22.5.
        ScaleCase{"RatioNineTenths", 100, 90, 22.5, 475, 427.5, 25},
        // Just wider: drawn 400 pt, mx = 50, my = 43.
        ScaleCase{"RatioAboveNineTenths", 100, 91, 43, 450, 407, 50},
        // No north extent: D = dY, drawn 400 pt across the middle.
        ScaleCase{"EastWestOnly", 0, 100, 25, 250, 425, 250},
        // South-west of A: the extent starts at B.
        ScaleCase{"NegativeCoordinates", -200, -100, 337.5, 25, 112.5, 475}),
    [](const testing::TestParamInfo<ScaleCase>& c) { return std::string(c.param.label); });

TEST(NetworkVml, ControlSideIsADoubleStrokeFourPointsApart) {
  CNetwork network;
  CStation& k1 = AddLocated(network, "K1", 0, 0, true);
  CStation& k2 = AddLocated(network, "K2", 0, 100, true);  // due east of K1
  CStation& p = AddLocated(network, "P", 50, 50, false);
  k1.SetPlanarObservation(0.0, 0.1, &k2);
  k1.SetPlanarObservation(0.0, 0.2, &p);
  const std::string vml = BuildNetworkVml(AdjustedNetwork(network), 0);

  // K1 at (25, 350), K2 at (425, 350), P at (225, 150): the side K1–K2 runs
  // across the page and its strokes lie 2 pt below and above it.
  EXPECT_EQ(Count(vml, "<v:line"), 3u);
  EXPECT_NE(vml.find(VmlLine(25, 352, 425, 352) + VmlLine(25, 348, 425, 348) +
                     VmlLine(25, 350, 225, 150)),
            std::string::npos)
      << vml;
}

TEST(NetworkVml, NorthSouthControlSideIsOffsetSideways) {
  CNetwork network;
  CStation& k1 = AddLocated(network, "K1", 0, 0, true);
  CStation& k2 = AddLocated(network, "K2", 100, 0, true);
  k1.SetPlanarObservation(0.0, 0.1, &k2);
  const std::string strokes = VmlLine(227, 475, 227, 25) + VmlLine(223, 475, 223, 25);
  EXPECT_EQ(BuildNetworkVml(AdjustedNetwork(network), 0).substr(0, strokes.size()), strokes);
}

TEST(NetworkVml, MarksAndLabelsBelongToSightedStations) {
  CNetwork network;
  CStation& k1 = AddLocated(network, "K1", 0, 0, true);
  CStation& k2 = AddLocated(network, "K2", 0, 100, true);
  CStation& p = AddLocated(network, "P", 50, 50, false);
  AddLocated(network, "Q", 100, 0, false);  // sighted by nobody
  k1.SetPlanarObservation(0.0, 0.1, &k2);
  k1.SetPlanarObservation(0.0, 0.2, &p);
  k2.SetPlanarObservation(0.0, 0.3, &p);
  const std::string vml = BuildNetworkVml(AdjustedNetwork(network), 0);

  EXPECT_EQ(Count(vml, "fillcolor=\"lime\""), 1u);  // K2 only; K1 is never sighted
  EXPECT_EQ(Count(vml, "fillcolor=\"red\""), 2u);   // P, once per observation
  EXPECT_EQ(Count(vml, ">P</font>"), 2u);
  EXPECT_EQ(Count(vml, ">K2</font>"), 1u);
  EXPECT_EQ(Count(vml, ">K1</font>"), 0u);
  EXPECT_EQ(Count(vml, ">Q</font>"), 0u);
  // Lines first, then marks, then labels.
  EXPECT_LT(vml.rfind("<v:line"), vml.find("<v:rect"));
  EXPECT_LT(vml.rfind("fillcolor"), vml.find("<v:shape"));
}

TEST(NetworkVml, EllipsesAreScaledToTheLargestE) {
  CNetwork network;
  CStation& k = AddLocated(network, "K", 0, 0, true);
  CStation& p1 = AddLocated(network, "P1", 100, 0, false);
  CStation& p2 = AddLocated(network, "P2", 50, 0, false);
  k.SetPlanarObservation(0.0, 0.1, &p1);
  k.SetPlanarObservation(0.0, 0.2, &p2);
  test::HandResults results;
  results.Estimate(p1, 100, 0, 0.0, 0.02, 0.01, 0.5235987755982988);
  results.Estimate(p2, 50, 0, 0.0, 0.01, 0.005);
  const std::string vml = BuildNetworkVml(results.View(network), 10);

  // P1 at (225, 25 + 10), P2 at (225, 250 + 10).
  EXPECT_NE(vml.find(VmlEllipse(225, 35, 0.5235987755982988, 20, 10) + VmlPointMark(225, 35)),
            std::string::npos);
  EXPECT_NE(vml.find("<v:oval style='position:absolute;left:220.000000pt;top:250.000000pt;"
                     "width:10.000000pt;height:20.000000pt;rotation:0.000000;"),
            std::string::npos)
      << vml;
}

TEST(NetworkVml, NoEllipseBeforeTheAdjustment) {
  CNetwork network;
  CStation& k = AddLocated(network, "K", 0, 0, true);
  CStation& p = AddLocated(network, "P", 100, 0, false);
  k.SetPlanarObservation(0.0, 0.1, &p);
  test::HandResults results;
  results.Estimate(p, 100, 0, 0.0, 0.0, 0.01);  // E is still 0 everywhere
  const std::string vml = BuildNetworkVml(results.View(network), 0);
  EXPECT_EQ(Count(vml, "rotation:"), 0u);
  EXPECT_EQ(Count(vml, "fillcolor=\"red\""), 1u);
}

TEST(NetworkVml, WithoutExtentEveryStationIsAtTheCentre) {
  CNetwork network;
  // Only K is located; P's coordinates do not count, so the extent is zero.
  CStation& k = AddLocated(network, "K", 3000, 500, true);
  CStation& p = *network.GetPlanarStation("P", false);
  k.SetPlanarObservation(0.0, 0.1, &p);
  test::HandResults results;
  results.Estimate(p, 3100, 500, 0.0, 0.01, 0.005);
  const AdjustedNetwork adjusted = results.View(network);
  const std::string vml = BuildNetworkVml(adjusted, 100);

  EXPECT_EQ(BoxPosition(adjusted, k).xPt, 225.0);
  EXPECT_EQ(BoxPosition(adjusted, k).yPt, 250.0);
  EXPECT_EQ(BoxPosition(adjusted, p).xPt, 225.0);
  EXPECT_EQ(BoxPosition(adjusted, p).yPt, 250.0);
  EXPECT_EQ(vml, VmlLine(225, 350, 225, 350) + VmlPointMark(225, 350) + VmlLabel(225, 350, "P"));
}

TEST(NetworkVml, CoincidentStationsAreDrawnAtTheCentre) {
  CNetwork network;
  CStation& k1 = AddLocated(network, "K1", 10, 10, true);
  CStation& k2 = AddLocated(network, "K2", 10, 10, true);
  k1.SetPlanarObservation(0.0, 0.1, &k2);
  const std::string vml = BuildNetworkVml(AdjustedNetwork(network), 0);
  // The strokes of the side are still 4 pt apart (the page azimuth of two
  // coincident points is 3π/2, so they are offset sideways).
  const std::string strokes = VmlLine(227, 250, 227, 250) + VmlLine(223, 250, 223, 250);
  EXPECT_EQ(vml.substr(0, strokes.size()), strokes);
  ExpectNoNonFiniteNumber(vml);
}

TEST(NetworkVml, NonFiniteValuesNeverReachThePage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  CNetwork network;
  CStation& k = AddLocated(network, "K", 0, 0, true);
  CStation& p = AddLocated(network, "P", 100, 0, false);
  CStation& lost = AddLocated(network, "Lost", nan, nan, false);  // an unsolvable point
  CStation& q = AddLocated(network, "Q", 50, 0, false);
  k.SetPlanarObservation(0.0, 0.1, &p);
  k.SetPlanarObservation(0.0, 0.2, &lost);
  k.SetPlanarObservation(0.0, 0.3, &q);
  lost.SetPlanarObservation(0.0, 0.4, &p);
  test::HandResults results;
  results.Estimate(p, 100, 0, 0.0, 0.02, 0.01);
  results.Estimate(q, 50, 0, 0.0, 0.01, nan);
  results.Estimate(lost, nan, nan, nan, nan, nan, nan);
  PlanarEstimate& pEstimate = results.planar->points[0];
  PlanarEstimate& qEstimate = results.planar->points[1];

  std::string vml = BuildNetworkVml(results.View(network), 0);
  ExpectNoNonFiniteNumber(vml);
  EXPECT_EQ(Count(vml, "<v:line"), 2u);       // K–P and K–Q; both lines of Lost are left out
  EXPECT_EQ(Count(vml, "rotation:"), 2u);     // P twice (sighted by K and by Lost); Q's F is not a number
  EXPECT_EQ(Count(vml, "fillcolor=\"red\""), 3u);
  EXPECT_EQ(Count(vml, ">Lost</font>"), 0u);

  qEstimate.ellipseF = 0.005;
  pEstimate.ellipseE = inf;  // the largest E gives no scale: no ellipse at all
  vml = BuildNetworkVml(results.View(network), 0);
  ExpectNoNonFiniteNumber(vml);
  EXPECT_EQ(Count(vml, "rotation:"), 0u);

  k.coord.x = nan;  // the first station seeds the extent
  vml = BuildNetworkVml(results.View(network), 0);
  ExpectNoNonFiniteNumber(vml);
  EXPECT_EQ(BoxPosition(results.View(network), p).xPt, 225.0);
  EXPECT_EQ(BoxPosition(results.View(network), p).yPt, 250.0);
}

// A benchmark of a levelling network read into the same window is listed
// first (known heights come first) and has no planar coordinates: it must
// not pull (0, 0) into the extent and shrink the network to a dot.
TEST(NetworkVml, StationsWithoutPlanarCoordinatesTakeNoPartInTheExtent) {
  CNetwork network;
  CStation& bm = *network.GetLevellingStation("BM", true);  // not located, at the origin
  CStation& b = AddLocated(network, "B", 3381000, 512000, false);
  CStation& d = AddLocated(network, "D", 3381100, 512000, false);
  CStation& c = *network.GetPlanarStation("C", false);
  c.coord.SetXY(3382000, 512000);  // not located either
  b.SetPlanarObservation(100.0, 0.0, &d);
  const AdjustedNetwork adjusted(network);
  const NetworkDrawing drawing(adjusted, 0);
  EXPECT_NEAR(drawing.PositionOf(b).yPt, 475, kTolerancePt);
  EXPECT_NEAR(drawing.PositionOf(d).yPt, 25, kTolerancePt);
  EXPECT_NEAR(drawing.PositionOf(b).xPt, 225, kTolerancePt);
  EXPECT_NEAR(drawing.PositionOf(c).yPt, -4025, kTolerancePt);
  EXPECT_GT(drawing.PositionOf(bm).yPt, 1e6);  // placed all the same, far below the page
}

TEST(NetworkVml, WithoutLocatedStationsTheFirstStationSeedsTheExtent) {
  CNetwork network;
  CStation& a = *network.GetPlanarStation("A", true);
  a.coord.SetXY(100, 50);
  CStation& b = *network.GetPlanarStation("B", true);
  b.coord.SetXY(200, 50);
  // Nothing located: no scale, every station at the centre.
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), a).xPt, 225.0);
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), b).yPt, 250.0);
}

TEST(NetworkVml, LevellingOnlyNetworkGivesAnEmptyDrawing) {
  CNetwork network;
  CStation& a = *network.GetLevellingStation("A", true);
  CStation& b = *network.GetLevellingStation("B", false);
  a.SetLevellingObservation(1.0, 1.5, &b);
  EXPECT_EQ(BuildNetworkVml(AdjustedNetwork(network), 392), "");
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), a).xPt, 225.0);  // positions are computed all the same
  EXPECT_EQ(BoxPosition(AdjustedNetwork(network), b).yPt, 250.0);
}

TEST(NetworkVml, EmptyNetworkGivesAnEmptyDrawing) {
  CNetwork network;
  EXPECT_EQ(BuildNetworkVml(AdjustedNetwork(network), 0), "");
}

TEST(NetworkVml, NamesAreEscapedInLabels) {
  CNetwork network;
  CStation& a = AddLocated(network, "A", 0, 0, false);
  CStation& b = AddLocated(network, "<b>&\"", 100, 0, false);
  a.SetPlanarObservation(1.0, 0.0, &b);
  const std::string vml = BuildNetworkVml(AdjustedNetwork(network), 0);
  EXPECT_NE(vml.find("<font size=\"3\">&lt;b&gt;&amp;&quot;</font>"), std::string::npos) << vml;
  EXPECT_EQ(vml.find("<b>"), std::string::npos);
}

}  // namespace
}  // namespace varo
