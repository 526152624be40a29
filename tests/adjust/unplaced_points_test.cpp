// SPDX-License-Identifier: Apache-2.0
#include "adjust/unplaced_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/approx_coordinates.h"
#include "adjust/approx_heights.h"
#include "input/levelling_reader.h"
#include "input/line_check.h"
#include "input/planar_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::RecordingSink;

// K1, K2 and P1 form the network; P5, P6 and P7 sight each other only.
constexpr const char* kTwoParts =
    "1.5,3,2\nK1,1000,1000\nK2,1000,1500\nK9,0,0\n"
    "K1\nK2,L,0\nP1,L,45.0000\nP1,S,400\nK2\nK1,L,0\nP1,L,300\nP1,S,380\n"
    "P5\nP6,L,0\nP6,S,100\nP6\nP5,L,0\nP7,L,10\nP7,S,50\n";

// P7 has no set of its own and is only sighted from P6, yet it has to be named like the other two.
// P5 and P6 sight each other, and each still appears once.
TEST(UnplacedPoints, APartNotConnectedToTheRestIsNamedOnce) {
  CNetwork network;
  RecordingSink sink;
  ReadPlanarText(network, kTwoParts);
  PointSummary(network, sink);
  ComputeApproxCoordinates(network);
  TransformToKnownFrame(network, sink);
  RestoreKnownCoordinates(network);
  // The steps before must have left the sink empty, since the last check compares its whole
  // content with the single report.
  ASSERT_TRUE(sink.messages.empty());
  // K9 is given and observed by nobody: it keeps its coordinates unnamed.
  EXPECT_EQ(UnlocatedPoints(network), (std::vector<std::string>{"P5", "P6", "P7"}));
  ReportUnlocatedPoints(network, sink);
  EXPECT_EQ(sink.messages, std::vector<std::string>{"下列点无法推算近似坐标，未参与平差：P5、P6、P7"});
}

TEST(UnplacedPoints, LevellingPointsNoKnownHeightReachesAreNamed) {
  CNetwork network;
  RecordingSink sink;
  // From A at 100 the lines lead to B at 101 and on to C at 101.5, while the line X–Y shares no
  // point with them.
  ReadLevellingText(network, "A,100\nA,B,1,1\nX,Y,1,1\nB,C,0.5,2\n");
  ComputeApproxHeights(network, sink);
  EXPECT_EQ(UnheightedPoints(network), (std::vector<std::string>{"X", "Y"}));
  ReportUnheightedPoints(network, sink);
  // The expected text comes from the message function itself, so this checks the names and that
  // nothing else was reported, not the wording.
  EXPECT_EQ(sink.messages, std::vector<std::string>{adjust_messages::UnheightedPoints({"X", "Y"})});
}

TEST(UnplacedPoints, ANetworkReachedEverywhereNamesNoPoint) {
  CNetwork network;
  RecordingSink sink;
  ReadLevellingText(network, "A,100\nA,B,1,1\nB,C,0.5,2\n");
  ComputeApproxHeights(network, sink);
  ReportUnheightedPoints(network, sink);
  // The sink also served ComputeApproxHeights, so this covers both calls: neither may say anything
  // when every point has a height.
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace varo
