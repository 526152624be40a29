// SPDX-License-Identifier: Apache-2.0
#include "input/levelling_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/planar_reader.h"
#include "network_queries.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::LevellingNode;
using test::StationNames;

// The expected names are literals in this source, so the test passes only if the bytes of the file
// are decoded before the lines are parsed.
TEST(ReadLevellingFile, ReadsAGbkFileWithChineseNames) {
  CNetwork network;
  const Outcome status = ReadLevellingFile(network, test::TestDataPath("input/levelling_gbk.txt"));
  ASSERT_TRUE(status) << status.message;
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"甲1", "乙2", "丙3"}));
  EXPECT_EQ(test::KnownHCount(network), 2);
  const CStation& first = *network.FindStation("甲1");
  EXPECT_TRUE(first.isKnownH);
  EXPECT_FALSE(first.isKnownXY);
  // A known height goes to both coord and given. Checking one alone would miss a reader that fills
  // only the other.
  EXPECT_EQ(first.coord.h, 120.5);
  EXPECT_EQ(first.given.h, 120.5);
  EXPECT_EQ(network.FindStation("乙2")->given.h, 125.25);
  EXPECT_FALSE(network.FindStation("丙3")->isKnownH);

  // A levelled line uses the node fields in its own way: direction holds the height difference and
  // distance the length. Seen from the other end the length stays and the sign turns, so 3.25 from
  // 丙3 to 乙2 is -3.25 on the way back.
  const CObservation* forward = LevellingNode(network, "丙3", "乙2");
  const CObservation* backward = LevellingNode(network, "乙2", "丙3");
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(backward, nullptr);
  EXPECT_EQ(forward->direction, 3.25);
  EXPECT_EQ(forward->distance, 1.8);
  EXPECT_EQ(backward->direction, -3.25);
  EXPECT_EQ(backward->distance, 1.8);
  EXPECT_TRUE(network.FindStation("丙3")->directions.empty());  // nothing planar
  EXPECT_EQ(network.inputText, "");
}

// The temporary directory is new, so none.txt does not exist in it. The message must carry the
// path that was tried, and the network must stay empty.
TEST(ReadLevellingFile, AFileThatCannotBeOpenedChangesNothing) {
  test::TempDir dir;
  CNetwork network;
  const Outcome status = ReadLevellingFile(network, dir.Path("none.txt"));
  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find(dir.Path("none.txt")), std::string::npos);
  EXPECT_FALSE(network.HasStations());
}

TEST(ReadLevellingText, ALevelledLineIsStoredAtBothEnds) {
  CNetwork network;
  ReadLevellingText(network, "A,B,1.500,2.0\n");
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"A", "B"}));  // start before end
  const CObservation* ab = LevellingNode(network, "A", "B");
  const CObservation* ba = LevellingNode(network, "B", "A");
  ASSERT_NE(ab, nullptr);
  ASSERT_NE(ba, nullptr);
  EXPECT_EQ(ab->distance, 2.0);
  EXPECT_EQ(ab->direction, 1.5);
  EXPECT_FALSE(ab->hasAzimuth);
  EXPECT_EQ(ba->distance, 2.0);
  EXPECT_EQ(ba->direction, -1.5);
  EXPECT_EQ(test::KnownHCount(network), 0);
}

// A line levelled again keeps its first values at both ends, with a message
// (tests/data/hostile): the two ends never disagree.
TEST(ReadLevellingText, ARepeatedLineKeepsItsFirstValuesAtBothEnds) {
  // The second line is the first one measured backwards, with 1.490 in place of 1.500. Had it been
  // stored at B alone, the ends would give 1.500 and 1.490 for the same line.
  CNetwork network;
  ReadLevellingText(network, "A,B,1.500,2.0\nB,A,-1.490,2.0\n");
  EXPECT_EQ(LevellingNode(network, "A", "B")->direction, 1.5);
  EXPECT_EQ(LevellingNode(network, "B", "A")->direction, -1.5);
  EXPECT_EQ(LevellingNode(network, "A", "B")->distance, 2.0);
  EXPECT_EQ(LevellingNode(network, "B", "A")->distance, 2.0);
  // One node also shows that the repeat was not appended as a second line to the same target.
  EXPECT_EQ(network.FindStation("A")->levellings.size(), 1u);
}

// Zero is an observed value and not a missing one: both nodes must exist to be read here. A
// negated zero compares equal to 0.0, so its sign does not matter.
TEST(ReadLevellingText, AZeroHeightDifferenceIsStoredAtBothEnds) {
  CNetwork network;
  ReadLevellingText(network, "A,B,0,3.5\n");
  EXPECT_EQ(LevellingNode(network, "A", "B")->direction, 0.0);
  EXPECT_EQ(LevellingNode(network, "B", "A")->direction, 0.0);
}

// The length is optional, and a line with two commas is still levelled. Its missing length is
// stored as 0.0.
TEST(ReadLevellingText, ALineWithoutLengthStoresLengthZero) {
  CNetwork network;
  ReadLevellingText(network, "A,B,1.25\n");
  EXPECT_EQ(LevellingNode(network, "A", "B")->distance, 0.0);
  EXPECT_EQ(LevellingNode(network, "A", "B")->direction, 1.25);
}

TEST(ReadLevellingText, OneCommaMakesAKnownHeightTwoOrMoreALevelledLine) {
  CNetwork network;
  // The number of commas alone decides: K,12.5 has one and gives a height, A,B,0.5 has two and
  // gives a line from A to B. C, has one comma too, so it counts as a known height whose value is
  // empty.
  ReadLevellingText(network, "K,12.5\nA,B,0.5\nC,\n");
  EXPECT_TRUE(network.FindStation("K")->isKnownH);
  EXPECT_EQ(network.FindStation("K")->coord.h, 12.5);
  EXPECT_FALSE(network.FindStation("A")->isKnownH);
  ASSERT_NE(LevellingNode(network, "A", "B"), nullptr);
  EXPECT_EQ(network.FindStation("C"), nullptr);  // an empty height is none: the line is left out
  EXPECT_EQ(test::KnownHCount(network), 1);
}

TEST(ReadLevellingText, ALineWithoutACommaIsSkipped) {
  CNetwork network;
  ReadLevellingText(network, "levelling of 2024\nA,B,1,2\nB\n");
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"A", "B"}));
  // B's single node is the way back of A,B,1,2; the bare B on the last line adds nothing to it.
  EXPECT_EQ(network.FindStation("B")->levellings.size(), 1u);
  EXPECT_EQ(network.FindStation(""), nullptr);
}

TEST(ReadLevellingText, TheSameKnownHeightTwiceCountsOnceAndTheFirstStays) {
  CNetwork network;
  test::RecordingSink sink;
  // Values are compared as numbers and not as text, so 10 and 10.000 agree and pass without a
  // message. Only 11.5 is named. The message prints both heights with three decimals but repeats
  // the line as it was typed.
  ReadLevellingText(network, "K,10\nK,10.000\nK,11.5\n", sink, "h.txt");
  EXPECT_EQ(network.FindStation("K")->coord.h, 10.0);
  EXPECT_EQ(network.FindStation("K")->given.h, 10.0);
  EXPECT_EQ(test::KnownHCount(network), 1);
  EXPECT_EQ(sink.messages,
            std::vector<std::string>{"h.txt 第3行已知点K再次给出的值11.500与先前的10.000不同，仍用先前的值：K,11.5"});
}

// Lines that would be read as something else are left out and named with
// the file, their number and their text; the lines around them are read.
TEST(ReadLevellingText, LinesThatCannotBeReadAreLeftOutAndNamed) {
  // 1e309 is beyond the largest double, about 1.8e308, so it is refused like a written inf or nan.
  // Text that is no number at all gets a different message.
  struct Case {
    const char* line;
    const char* problem;
  } const cases[] = {
      {"K2,", "的高程不是数字，该行未读入"},
      {"K2,abc", "的高程不是数字，该行未读入"},
      {"K2,1e309", "的数值不是有限数，该行未读入"},
      {"K2,-inf", "的数值不是有限数，该行未读入"},
      {"A,K2,nan,100", "的数值不是有限数，该行未读入"},
      {"A,K2,1.5,1e999", "的数值不是有限数，该行未读入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CNetwork network;
    test::RecordingSink sink;
    ReadLevellingText(network, std::string("K1,10\n") + c.line + "\nA,B,1,2\n", sink, "水准.txt");
    EXPECT_EQ(sink.messages, std::vector<std::string>{std::string("水准.txt 第2行") + c.problem + "：" + c.line});
    // In the last two cases K2 is the end of a levelled line. The values must therefore be checked
    // before the stations are added, or a refused line would leave K2 behind.
    EXPECT_EQ(network.FindStation("K2"), nullptr);
    EXPECT_EQ(test::KnownHCount(network), 1);
    EXPECT_NE(LevellingNode(network, "A", "B"), nullptr);
  }
}

TEST(ReadLevellingText, AKnownHeightReplacesThePlanarFilesHeight) {
  CNetwork network;
  // The fourth field gives K1 the height 55.5. The levelling file is read second, so its height
  // wins, while x and the known position stay as the planar file set them.
  ReadPlanarText(network, "1,2,3\nK1,100,200,55.5\n");
  ReadLevellingText(network, "K1,60.25\n");
  const CStation& k1 = *network.FindStation("K1");
  EXPECT_EQ(k1.coord.h, 60.25);
  EXPECT_EQ(k1.given.h, 60.25);
  EXPECT_EQ(k1.coord.x, 100.0);
  EXPECT_TRUE(k1.isKnownXY);
  EXPECT_TRUE(k1.isKnownH);
  EXPECT_EQ(network.StationCount(), 1u);
}

TEST(ReadLevellingText, LeavesThePlanarEchoAsItIs) {
  CNetwork network;
  ReadPlanarText(network, "1,2,3\nA\n");
  ReadLevellingText(network, "A,B,1,2\n");
  // The planar reader ends each echoed line with CR LF although the input had LF alone. The
  // levelling lines must not be added to that text.
  EXPECT_EQ(network.inputText, "1,2,3\r\nA\r\n");
}

TEST(ReadLevellingText, ExtraFieldsAreNamedAndSpacesRemoved) {
  CNetwork network;
  test::RecordingSink sink;
  // Empty fields at the end of a line do not count as extra, so the first line is read although it
  // has six fields. The second has nine with content and is refused whole, and its message shows
  // the text with the spaces already removed.
  ReadLevellingText(network, " A , B , 1.5 , 2.5 , , \r\n C , D , 1.5 , 2.5 , x , y , z , 9 , 9 \r\n", sink, "f");
  EXPECT_EQ(LevellingNode(network, "A", "B")->direction, 1.5);
  EXPECT_EQ(LevellingNode(network, "A", "B")->distance, 2.5);
  EXPECT_EQ(network.FindStation("C"), nullptr);
  EXPECT_EQ(sink.messages, (std::vector<std::string>{"f 第2行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：C,D,1.5,2.5,x,y,z,9,9"}));
}

}  // namespace
}  // namespace varo
