// SPDX-License-Identifier: Apache-2.0
#include "input/line_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "input/planar_reader.h"
#include "network_queries.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::PlanarNode;

// Puts the precision line in front, so that the bodies below hold only stations and observations.
// No sink is passed: what the reader has to say does not mix with the messages of the line check.
void ReadPlanar(CNetwork& network, const std::string& body) { ReadPlanarText(network, "1,2,3\n" + body); }

// PointSummary checks the lines of the stations while it lists them, so this call changes the
// network. The summary text is dropped and only the messages are returned.
std::vector<std::string> CheckAll(CNetwork& network) {
  test::RecordingSink sink;
  PointSummary(network, sink);
  return sink.messages;
}

TEST(CheckLineDistances, TwoKnownStationsTakeTheDistanceOfTheirCoordinates) {
  CNetwork network;
  // The coordinates differ by 300 and 400, so the distance is 500. Both ends must take it: K1,
  // which observed 499.9, and K2, which observed only a direction.
  ReadPlanar(network, "K1,0,0\nK2,300,400\nK1\nK2,l,0,\nK2,s,499.9\nK2\nK1,l,0\n");
  EXPECT_TRUE(CheckAll(network).empty());
  EXPECT_EQ(PlanarNode(network, "K1", "K2")->distance, 500.0);  // replaces the observed 499.9
  EXPECT_EQ(PlanarNode(network, "K2", "K1")->distance, 500.0);
}

TEST(CheckLineDistances, ALineWithoutDistanceTakesTheOneObservedBack) {
  CNetwork network;
  // A has only a direction to B, while B measured 250.0 to A. That distance fills the line from A,
  // and neither line is removed.
  ReadPlanar(network, "A\nB,l,10\nB\nA,l,20\nA,s,250.0\n");
  EXPECT_TRUE(CheckAll(network).empty());
  EXPECT_EQ(PlanarNode(network, "A", "B")->distance, 250.0);
  EXPECT_EQ(PlanarNode(network, "B", "A")->distance, 250.0);
}

TEST(CheckLineDistances, ALineToAPointThatObservesNothingIsRemoved) {
  CNetwork network;
  // C never observes, so there is no line back that could supply a distance. Its line stands
  // between two good ones, which shows that removing a node while going through the list does not
  // skip the next: D moves from index 2 to index 1.
  ReadPlanar(network, "A\nB,s,100\nC,l,10\nD,s,50\n");
  EXPECT_EQ(CheckAll(network), (std::vector<std::string>{"A 到 C 的边没有"}));
  const CStation& a = *network.FindStation("A");
  ASSERT_EQ(a.directions.size(), 2u);
  EXPECT_EQ(a.directions[0].target->name, "B");
  EXPECT_EQ(a.directions[1].target->name, "D");  // the line after the removed one is kept
  EXPECT_EQ(a.directions[1].distance, 50.0);
  EXPECT_NE(network.FindStation("C"), nullptr);  // the point itself stays
}

TEST(CheckLineDistances, EvenAKnownStationLosesALineThatHasNoWayBack) {
  CNetwork network;
  // Coordinates at K are not enough by themselves. P has no line back to K, so the line goes,
  // unlike in the cases below where the other point sights K.
  ReadPlanar(network, "K,10,20\nK\nP,l,10\n");
  EXPECT_EQ(CheckAll(network), (std::vector<std::string>{"K 到 P 的边没有"}));
  EXPECT_TRUE(network.FindStation("K")->directions.empty());
}

// K (known) and P (no coordinates) observe each other, neither with a
// distance. Whichever comes first in the list, the message names P first and
// both lines go.
class KnownAndUnknownWithoutDistance : public testing::TestWithParam<bool> {};

TEST_P(KnownAndUnknownWithoutDistance, AreRemovedWithOneMessage) {
  const bool knownFirst = GetParam();
  CNetwork network;
  ReadPlanar(network, knownFirst ? "K,10,20\nK\nP,l,10\nP\nK,l,20\n" : "P\nK,l,20\nK,10,20\nK\nP,l,10\n");
  ASSERT_EQ(network.FirstStation().name, knownFirst ? "K" : "P");
  test::RecordingSink sink;
  CStation& k = *network.FindStation("K");
  CStation& p = *network.FindStation("P");
  // The order of checking matters here. K has coordinates and P sights it back, so K's own check
  // keeps the line; P has none, and its check removes the line at both ends.
  if (knownFirst) {
    CheckLineDistances(k, sink);
    ASSERT_NE(PlanarNode(network, "K", "P"), nullptr);  // K has coordinates: kept for now
    EXPECT_EQ(PlanarNode(network, "K", "P")->distance, 0.0);
    EXPECT_TRUE(sink.messages.empty());
  }
  CheckLineDistances(p, sink);
  EXPECT_EQ(sink.messages, (std::vector<std::string>{"P 到 K 的边没有"}));
  EXPECT_TRUE(k.directions.empty());
  EXPECT_TRUE(p.directions.empty());
  // By now K has no lines left, so checking it again must not report the same removal a second
  // time.
  CheckLineDistances(k, sink);
  EXPECT_EQ(sink.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, KnownAndUnknownWithoutDistance, testing::Bool());

TEST(CheckLineDistances, TwoUnknownStationsWithoutDistanceLoseTheLineAtBothEnds) {
  CNetwork network;
  // A's check removes the line from both lists, so B's turn finds nothing to report and there is
  // one message for the pair. B's measured line to C must survive that removal.
  ReadPlanar(network, "A\nB,l,10\nB\nA,l,20\nC,s,30\n");
  EXPECT_EQ(CheckAll(network), (std::vector<std::string>{"A 到 B 的边没有"}));
  EXPECT_TRUE(network.FindStation("A")->directions.empty());
  ASSERT_EQ(network.FindStation("B")->directions.size(), 1u);
  EXPECT_EQ(network.FindStation("B")->directions[0].target->name, "C");
}

TEST(CheckLineDistances, AStationWithCoordinatesKeepsALineWithoutAnyDistance) {
  CNetwork network;
  ReadPlanar(network, "A\nB,l,10\nB\nA,l,20\n");
  // The position and its flag are set by hand because reading gives A none. A stays an unknown
  // point, so this tests hasApproxXY apart from isKnownXY.
  network.FindStation("A")->coord.SetXY(100.0, 0.0);  // approximated, not known
  network.FindStation("A")->hasApproxXY = true;
  test::RecordingSink sink;
  // Only A is checked. B has no coordinates, and its own check would remove the line at both ends,
  // as P's does above.
  CheckLineDistances(*network.FindStation("A"), sink);
  EXPECT_TRUE(sink.messages.empty());
  ASSERT_NE(PlanarNode(network, "A", "B"), nullptr);
  EXPECT_EQ(PlanarNode(network, "A", "B")->distance, 0.0);
}

// A known station keeps a line without any distance to a point that sights
// it back, wherever the local grid puts it; a station without coordinates
// does not.
TEST(CheckLineDistances, AKnownStationKeepsItsLineWhateverTheSignsOfItsCoordinates) {
  // The values would mislead a check that looked at the numbers and not at the flag: both
  // negative, a sum of zero, and the origin itself. In the last case K is a plain station without
  // coordinates and loses the line.
  struct Case {
    const char* knownLine;
    bool kept;
  } const cases[] = {
      {"K,-100,-200\n", true}, {"K,100,-100\n", true}, {"K,0,0\n", true},
      {"K,100,200\n", true},   {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.knownLine);
    CNetwork network;
    ReadPlanar(network, std::string(c.knownLine) + "K\nP,l,10\nP\nK,l,20\n");
    test::RecordingSink sink;
    CheckLineDistances(*network.FindStation("K"), sink);
    EXPECT_EQ(PlanarNode(network, "K", "P") != nullptr, c.kept);
    EXPECT_EQ(sink.messages.empty(), c.kept);
  }
}

TEST(CheckLineDistances, AnObservedDistanceBelowTheThresholdCountsAsNone) {
  CNetwork network;
  // The distance is set directly, before the file is read. At 1e-8 it lies below the 1e-7 from
  // which a distance counts, so A's line takes the 12.5 that B measured. The pointer to A is taken
  // before B is added, so adding a station must not move those already there.
  network.GetPlanarStation("A", false)->SetPlanarDistance(0.00000001, network.GetPlanarStation("B", false));
  ReadPlanar(network, "B\nA,s,12.5\n");
  EXPECT_TRUE(CheckAll(network).empty());
  EXPECT_EQ(PlanarNode(network, "A", "B")->distance, 12.5);
}

TEST(CheckLineDistances, MessagesComeOnePerRemovalInListOrder) {
  CNetwork network;
  // Y and Z stand next to each other at the end of A's list, so a removal that stepped over the
  // following node would miss Z. A's messages come in the order of its lines, and C's follow.
  ReadPlanar(network, "A\nX,l,1\nB,s,5\nY,l,2\nZ,l,3\nC\nW,l,4\n");
  EXPECT_EQ(CheckAll(network), (std::vector<std::string>{"A 到 X 的边没有", "A 到 Y 的边没有", "A 到 Z 的边没有",
                                                          "C 到 W 的边没有"}));
  ASSERT_EQ(network.FindStation("A")->directions.size(), 1u);
  EXPECT_EQ(network.FindStation("A")->directions[0].target->name, "B");
}

TEST(CheckLineDistances, ALongListStaysSearchableAfterRemovals) {
  // Long lists carry a target index; the removals must leave it right.
  std::string body = "A\n";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 false positive on "literal" + std::string (bug 105651)
  for (int i = 0; i < 30; ++i) body += "T" + std::to_string(i) + (i % 3 == 0 ? ",l,1\n" : ",s,10\n");
#pragma GCC diagnostic pop
  CNetwork network;
  ReadPlanar(network, body);
  const std::vector<std::string> messages = CheckAll(network);
  // Every third target from T0 to T27 has a direction only, which makes 10 removals and leaves 20
  // lines.
  EXPECT_EQ(messages.size(), 10u);
  const CStation& a = *network.FindStation("A");
  EXPECT_EQ(a.directions.size(), 20u);
  for (int i = 0; i < 30; ++i) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 false positive on "literal" + std::string (bug 105651)
    const CObservation* node = PlanarNode(network, "A", "T" + std::to_string(i));
#pragma GCC diagnostic pop
    if (i % 3 == 0) {
      EXPECT_EQ(node, nullptr) << i;
    } else {
      ASSERT_NE(node, nullptr) << i;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 false positive on "literal" + std::string (bug 105651)
      // A node that is merely found proves little: an index left with old positions would return a
      // neighbour, so the name is compared too.
      EXPECT_EQ(node->target->name, "T" + std::to_string(i));
#pragma GCC diagnostic pop
    }
  }
}

TEST(CheckLineDistances, AStationWithoutLinesShowsNothing) {
  CNetwork network;
  // Both points are known, yet neither observes the other. The check fills in distances for
  // existing lines and does not make lines between known points.
  ReadPlanar(network, "K1,1,2\nK2,3,4\n");
  EXPECT_TRUE(CheckAll(network).empty());
}

// A line whose target is its own station is its own line back. It follows
// the same rules; when it goes, it goes once, with one message.
struct SelfLineCase {
  // The text after the precision line. Each body also has a line from S to B that must end up with
  // a distance of 40, whatever happens to the line from S to itself.
  const char* body;
  bool kept;
  double distance;  // when kept
};

class LineToItself : public testing::TestWithParam<SelfLineCase> {};

TEST_P(LineToItself, IsKeptOrRemovedOnce) {
  const SelfLineCase c = GetParam();
  CNetwork network;
  ReadPlanar(network, c.body);
  // For such a line, the node to remove and the node of the way back are the same one. Removing
  // each in turn would erase twice and could take the line to B as well.
  const std::vector<std::string> messages = CheckAll(network);
  const CStation& s = *network.FindStation("S");
  const CObservation* self = PlanarNode(network, "S", "S");
  if (c.kept) {
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->distance, c.distance);
  } else {
    EXPECT_EQ(messages, (std::vector<std::string>{"S 到 S 的边没有"}));
    EXPECT_EQ(self, nullptr);
  }
  // The lines around it are untouched and still checked.
  ASSERT_NE(PlanarNode(network, "S", "B"), nullptr);
  EXPECT_EQ(PlanarNode(network, "S", "B")->distance, 40.0);
  EXPECT_EQ(s.directions.size(), c.kept ? 2u : 1u);
}

// The first two cases put the line to itself before and after the line to B, so that removal is
// tried at both ends of the list. In the last case nothing is measured: S and B differ by 24 and
// 32, which gives the 40 to B, and S to itself gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineToItself,
    testing::Values(SelfLineCase{"S\nS,l,10\nB,s,40\n", false, 0.0},            // no distance, no coordinates
                    SelfLineCase{"S\nB,s,40\nS,l,10\n", false, 0.0},            // the last line of its list
                    SelfLineCase{"S\nS,s,12.5\nB,s,40\n", true, 12.5},          // observed distance
                    SelfLineCase{"S,10,20\nS\nS,l,10\nB,s,40\n", true, 0.0},    // known: computed, 0
                    SelfLineCase{"S,10,20\nB,34,52\nS\nS,l,1\nB,l,2\n", true, 0.0}));

TEST(CheckLineDistances, ALineToItselfWithCoordinatesIsKeptWithoutDistance) {
  CNetwork network;
  // The whole check can run here, unlike for A and B above, because both ends are S and both have
  // the coordinates set below. The line stays with distance 0.
  ReadPlanar(network, "S\nS,l,10\n");
  network.FindStation("S")->coord.SetXY(5.0, 5.0);
  network.FindStation("S")->hasApproxXY = true;
  EXPECT_TRUE(CheckAll(network).empty());
  ASSERT_NE(PlanarNode(network, "S", "S"), nullptr);
  EXPECT_EQ(PlanarNode(network, "S", "S")->distance, 0.0);
}

TEST(PointSummary, ListsEveryStationWithKindAndCoordinates) {
  CNetwork network;
  ReadPlanar(network, "K1,3320.118,5410.0625,120.5\n");
  // Coordinates are rounded to four decimals, so -1.00006 is shown as -1.0001. P, added next, is
  // never placed and is listed with zeros.
  network.GetPlanarStation("测站", false)->coord.Set(-1.00006, 2.0, 0.0);
  network.GetPlanarStation("P", false);
  test::RecordingSink sink;
  EXPECT_EQ(PointSummary(network, sink),
            "\r\nK1\t已知点\tX=3320.1180Y=5410.0625H=120.5000\r\n"
            "\r\n测站\t未知点\tX=-1.0001Y=2.0000H=0.0000\r\n"
            "\r\nP\t未知点\tX=0.0000Y=0.0000H=0.0000\r\n");
  EXPECT_TRUE(sink.messages.empty());
}

TEST(PointSummary, OfAnEmptyNetworkIsEmpty) {
  CNetwork network;
  test::RecordingSink sink;
  EXPECT_EQ(PointSummary(network, sink), "");
}

TEST(PointSummary, ChecksTheLinesOfEveryStationInListOrder) {
  CNetwork network;
  // Each point sights the next and none is sighted back, so every line goes. D appears only as a
  // target, but it is a station of the network and gets its entry in the summary.
  ReadPlanar(network, "A\nB,l,1\nB\nC,l,2\nC\nD,l,3\n");
  test::RecordingSink sink;
  const std::string summary = PointSummary(network, sink);
  EXPECT_EQ(sink.messages, (std::vector<std::string>{"A 到 B 的边没有", "B 到 C 的边没有", "C 到 D 的边没有"}));
  EXPECT_NE(summary.find("\r\nD\t未知点\t"), std::string::npos);
}

TEST(PointSummary, AStationObservedByManyLosesEveryLineBackAtOnce) {
  // H comes last in the list, so each station before it removes its line
  // back from H's long list.
  std::string body;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 false positive on "literal" + std::string (bug 105651)
  // A chain of measured distances places S0…S49 first.
  for (int i = 0; i < 49; ++i) body += "S" + std::to_string(i) + "\nS" + std::to_string(i + 1) + ",s,5\n";
  // A station line given again goes on with the same station. From the S side there are only
  // directions to H, so each of these lines depends on what H observed.
  for (int i = 0; i < 50; ++i) body += "S" + std::to_string(i) + "\nH,l,1\n";
  body += "H\n";
  // H sights all 50 points but measures only S7. The other 49 lines have no distance at either
  // end, and S7 takes the 70 from H.
  for (int i = 0; i < 50; ++i) body += "S" + std::to_string(i) + (i == 7 ? ",s,70\n" : ",l,2\n");
#pragma GCC diagnostic pop
  CNetwork network;
  ReadPlanar(network, body);
  test::RecordingSink sink;
  PointSummary(network, sink);
  // The messages name the S point first because it is checked before H. When H's turn comes, its
  // 49 lines without distance are already gone, and none is reported again.
  EXPECT_EQ(sink.messages.size(), 49u);
  EXPECT_EQ(sink.messages.front(), "S0 到 H 的边没有");
  EXPECT_EQ(sink.messages.back(), "S49 到 H 的边没有");
  const CStation& h = *network.FindStation("H");
  ASSERT_EQ(h.directions.size(), 1u);
  EXPECT_EQ(h.directions[0].target->name, "S7");
  EXPECT_EQ(h.directions[0].distance, 70.0);
  EXPECT_EQ(PlanarNode(network, "S7", "H")->distance, 70.0);
}

// The whole-network check must leave what checking station after station
// leaves: the same messages in the same order and the same lines.
std::string RandomPlanarBody(uint32_t& state, int lines) {
  // A linear congruential generator whose unsigned state wraps at 32 bits. The low 8 bits are
  // shifted away because they repeat after few steps. The state belongs to the caller, so each
  // body continues the sequence and a run can be repeated from its seed. The range must not be 0.
  const auto next = [&state](uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  std::string body;
  for (int i = 0; i < lines; ++i) {
    // Eight names only, A to H, so that repeated lines, lines back and lines to the own station
    // come up often.
    const std::string name(1, static_cast<char>('A' + next(8)));
    switch (next(6)) {
      case 0:
        body += name + "\n";  // station line
        break;
      case 1:
        // With three values for each coordinate there are nine places, so two known stations can
        // fall on the same one and have distance 0 between them.
        body += name + "," + std::to_string(next(3) * 100) + "," + std::to_string(next(3) * 50) + "\n";
        break;
      case 2:
        // The value is 0 or 25. The planar reader leaves out a distance of 0, so such a line gives
        // no usable length.
        body += name + ",s," + std::to_string(next(2) * 25) + "\n";
        break;
      default:
        // Three of the six draws end here, so many lines have a direction without a distance,
        // which is what the check has to settle.
        body += name + ",l," + std::to_string(next(360)) + "\n";
        break;
    }
  }
  return body;
}

// Writes stations and lines in their stored order, so comparing two of these texts also catches a
// changed order. Distances are compared to the six decimals that std::to_string prints.
std::string ListsOf(const CNetwork& network) {
  std::string text;
  for (const CStation& s : network.Stations()) {
    text += s.name + ":";
    for (const CObservation& line : s.directions) text += " " + line.target->name + "=" + std::to_string(line.distance);
    text += "\n";
  }
  return text;
}

TEST(PointSummary, ChecksLikeStationAfterStation) {
  uint32_t state = 7;
  for (int round = 0; round < 400; ++round) {
    const std::string body = RandomPlanarBody(state, 5 + round % 40);
    // The check changes the network it runs on, so each way gets its own, read from the same body.
    CNetwork whole;
    CNetwork oneByOne;
    ReadPlanar(whole, body);
    ReadPlanar(oneByOne, body);
    test::RecordingSink wholeSink;
    test::RecordingSink oneByOneSink;
    PointSummary(whole, wholeSink);
    // The stations are taken in list order, as PointSummary takes them. The order counts, because
    // one station's check can remove lines from another that comes later.
    for (CStation& s : oneByOne.Stations()) CheckLineDistances(s, oneByOneSink);
    ASSERT_EQ(wholeSink.messages, oneByOneSink.messages) << body;
    ASSERT_EQ(ListsOf(whole), ListsOf(oneByOne)) << body;
  }
}

TEST(PointSummary, PrintsNonFiniteCoordinatesPlainly) {
  CNetwork network;
  CStation& k = *network.GetPlanarStation("K", true);
  // The infinities are set directly, since the aim is the printing and not the reading. They must
  // appear as inf and -inf without decimals, while the height keeps its four.
  k.coord.SetXY(std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity());
  test::RecordingSink sink;
  EXPECT_EQ(PointSummary(network, sink), "\r\nK\t已知点\tX=infY=-infH=0.0000\r\n");
}

}  // namespace
}  // namespace varo
