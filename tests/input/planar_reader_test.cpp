// SPDX-License-Identifier: Apache-2.0
#include "input/planar_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/angles.h"
#include "input/levelling_reader.h"
#include "network_queries.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::PlanarNode;
using test::StationNames;

// Precision line, then the given lines.
void ReadPlanar(CNetwork& network, const std::string& body) { ReadPlanarText(network, "1.5,3,2\n" + body); }

TEST(ReadPlanarFile, ReadsAGbkFileWithChineseNames) {
  CNetwork network;
  const Outcome status = ReadPlanarFile(network, test::TestDataPath("input/planar_gbk.txt"));
  ASSERT_TRUE(status) << status.message;

  EXPECT_EQ(network.sigmaDirection, 1.5);
  EXPECT_EQ(network.sigmaDistConst, 3.0);
  EXPECT_EQ(network.sigmaDistPpm, 2.0);
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"甲1", "乙2", "丙3"}));
  EXPECT_EQ(test::KnownXYCount(network), 2);

  const CStation& first = *network.FindStation("甲1");
  EXPECT_TRUE(first.isKnownXY);
  EXPECT_FALSE(first.isKnownH);
  EXPECT_EQ(first.coord.x, 3320.118);
  EXPECT_EQ(first.coord.y, 5410.062);
  EXPECT_EQ(first.coord.h, 120.5);
  EXPECT_EQ(first.given.x, 3320.118);
  EXPECT_EQ(first.given.y, 5410.062);
  EXPECT_EQ(first.given.h, 0.0);  // a working height only
  EXPECT_FALSE(network.FindStation("丙3")->isKnownXY);

  ASSERT_EQ(first.directions.size(), 2u);
  EXPECT_EQ(first.directions[0].target->name, "乙2");
  EXPECT_EQ(first.directions[0].direction, 0.0);
  EXPECT_EQ(first.directions[1].target->name, "丙3");
  EXPECT_EQ(first.directions[1].direction, DmsToRadians(73.1520));
  EXPECT_EQ(first.directions[1].distance, 612.334);

  const CObservation* back = PlanarNode(network, "丙3", "乙2");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->direction, DmsToRadians(301.1005));
  EXPECT_EQ(back->distance, 455.120);
  EXPECT_FALSE(back->hasAzimuth);

  EXPECT_EQ(network.inputText,
            "1.5,3,2\r\n甲1,3320.118,5410.062,120.5\r\n乙2,3518.447,5705.939\r\n甲1\r\n乙2,l,0.0000\r\n"
            "丙3,l,73.1520\r\n丙3,s,612.334\r\n丙3\r\n甲1,L,0.0000\r\n乙2,l,301.1005\r\n乙2,S,455.120\r\n");
}

TEST(ReadPlanarFile, ReadsAUtf8File) {
  test::TempDir dir;
  const std::string path = dir.Write("utf8.txt", "1,2,3\n北京,100,200\n北京\n上海,s,50.5\n");
  CNetwork network;
  ASSERT_TRUE(ReadPlanarFile(network, path));
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"北京", "上海"}));
  const CObservation* line = PlanarNode(network, "北京", "上海");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->distance, 50.5);

  // With a byte-order mark, which is no part of the precision line.
  const std::string bom = dir.Write("bom.txt", "\xEF\xBB\xBF" "2.5,2,3\r\nK1,1,2\r\n");
  CNetwork marked;
  ASSERT_TRUE(ReadPlanarFile(marked, bom));
  EXPECT_EQ(marked.sigmaDirection, 2.5);
  EXPECT_EQ(marked.inputText, "2.5,2,3\r\nK1,1,2\r\n");
}

TEST(ReadPlanarFile, AFileThatCannotBeOpenedChangesNothing) {
  test::TempDir dir;
  const std::string missing = dir.Path("missing.txt");
  CNetwork network;
  ReadPlanarText(network, "1,2,3\nK1,10,20\n");
  const Outcome status = ReadPlanarFile(network, missing);
  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find(missing), std::string::npos);
  EXPECT_EQ(network.inputText, "1,2,3\r\nK1,10,20\r\n");
  EXPECT_EQ(network.sigmaDirection, 1.0);
  EXPECT_EQ(network.StationCount(), 1u);

  EXPECT_FALSE(ReadPlanarFile(network, dir.Path("")));  // a folder
  EXPECT_EQ(network.inputText, "1,2,3\r\nK1,10,20\r\n");
}

TEST(ReadPlanarFile, ACtrlZEndsTheFile) {
  test::TempDir dir;
  const std::string path = dir.Write("z.txt", "1,2,3\r\nA\r\nB,s,10\r\n\x1a" "C,s,20\r\n");
  CNetwork network;
  ASSERT_TRUE(ReadPlanarFile(network, path));
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(network.inputText, "1,2,3\r\nA\r\nB,s,10\r\n");
}

TEST(ReadPlanarText, ThePrecisionLineIsTheFirstNonEmptyLineWhateverItHolds) {
  CNetwork network;
  ReadPlanarText(network, "\n   \n1.5K1,3320.5,5410.25\nK2,1,2\n");
  EXPECT_EQ(network.sigmaDirection, 1.5);  // reading stops at "K1"
  EXPECT_EQ(network.sigmaDistConst, 3320.5);
  EXPECT_EQ(network.sigmaDistPpm, 5410.25);
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"K2"}));

  CNetwork stationFirst;
  ReadPlanarText(stationFirst, "2.5,3\nA\nB,l,1\n");
  EXPECT_EQ(stationFirst.sigmaDirection, 2.5);
  EXPECT_EQ(StationNames(stationFirst), (std::vector<std::string>{"A", "B"}));
}

TEST(ReadPlanarText, EchoesEachNonEmptyLineWithoutSpaces) {
  CNetwork network;
  network.inputText = "from an earlier file\r\n";
  ReadPlanarText(network, " 1 , 2 , 3 \n\n   \r\nK 1 , 1 , 2\r\n\tA\n");
  EXPECT_EQ(network.inputText, "1,2,3\r\nK1,1,2\r\n\tA\r\n");
}

TEST(ReadPlanarText, SpacesAroundCommasAndInsideNamesVanish) {
  CNetwork spaced;
  ReadPlanar(spaced, "K 1 , 3320.1 , 5410.2\nK 1\nP 1 , l , 12.3000\n");
  CNetwork tight;
  ReadPlanar(tight, "K1,3320.1,5410.2\nK1\nP1,l,12.3000\n");
  EXPECT_EQ(StationNames(spaced), StationNames(tight));
  EXPECT_EQ(spaced.FindStation("K1")->coord.x, 3320.1);
  ASSERT_NE(PlanarNode(spaced, "K1", "P1"), nullptr);
  EXPECT_EQ(PlanarNode(spaced, "K1", "P1")->direction, PlanarNode(tight, "K1", "P1")->direction);
}

// What a line "T,<field 2>,12.3000" at station C stores, by field 2.
struct KindCase {
  const char* field2;
  enum { kDirection, kDistance, kAzimuth, kKnownPoint } kind;
};

class PlanarLineKind : public testing::TestWithParam<KindCase> {};

TEST_P(PlanarLineKind, IsDecidedByField2Alone) {
  const KindCase c = GetParam();
  CNetwork network;
  test::RecordingSink sink;
  ReadPlanarText(network, std::string("1.5,3,2\nC\nT,") + c.field2 + ",12.3000\n", sink, "k.txt");
  const CObservation* node = PlanarNode(network, "C", "T");
  switch (c.kind) {
    case KindCase::kDirection:
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->direction, DmsToRadians(12.3));
      EXPECT_EQ(node->distance, 0.0);
      EXPECT_FALSE(node->hasAzimuth);
      EXPECT_FALSE(node->noDirection);
      break;
    case KindCase::kDistance:
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->distance, 12.3);
      EXPECT_EQ(node->direction, 0.0);
      EXPECT_FALSE(node->hasAzimuth);
      EXPECT_TRUE(node->noDirection);  // a distance alone is no reading of 0°
      break;
    case KindCase::kAzimuth:
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->azimuth, DmsToRadians(12.3) + kTwoPi);
      EXPECT_EQ(node->direction, 0.0);
      EXPECT_TRUE(node->noDirection);
      EXPECT_TRUE(network.hasKnownAzimuth);
      break;
    case KindCase::kKnownPoint:
      // A known point whose X is a word: left out, not read as X = 0.
      EXPECT_EQ(network.FindStation("T"), nullptr);
      EXPECT_EQ(test::KnownXYCount(network), 0);
      // C, with no observation left, is named too and is no point.
      EXPECT_EQ(sink.messages,
                (std::vector<std::string>{
                    std::string("k.txt 第3行的坐标不是数字，该行未读入：T,") + c.field2 + ",12.3000",
                    "k.txt 第2行的测站后面没有可用的观测值，该行未读入：C"}));
      EXPECT_EQ(network.FindStation("C"), nullptr);
      break;
  }
  if (c.kind != KindCase::kKnownPoint) {
    EXPECT_TRUE(sink.messages.empty());
  }
  if (c.kind != KindCase::kAzimuth) {
    EXPECT_FALSE(network.hasKnownAzimuth);
  }
}

INSTANTIATE_TEST_SUITE_P(Letters, PlanarLineKind,
                         testing::Values(KindCase{"l", KindCase::kDirection}, KindCase{"L", KindCase::kDirection},
                                         KindCase{"s", KindCase::kDistance}, KindCase{"S", KindCase::kDistance},
                                         KindCase{"a", KindCase::kAzimuth}, KindCase{"A", KindCase::kAzimuth},
                                         KindCase{"dist", KindCase::kKnownPoint},
                                         KindCase{"ll", KindCase::kKnownPoint},
                                         KindCase{"", KindCase::kKnownPoint},
                                         KindCase{"x", KindCase::kKnownPoint},
                                         KindCase{"\tl", KindCase::kKnownPoint}));

TEST(ReadPlanarText, AKnownPointLineWithoutHeightLeavesTheHeightAlone) {
  CNetwork network;
  ReadPlanar(network, "K1,10,20,120.5\nK2,30,40\n");
  EXPECT_EQ(network.FindStation("K1")->coord.h, 120.5);
  EXPECT_EQ(network.FindStation("K2")->coord.h, 0.0);  // not carried over from K1

  CNetwork levelledFirst;
  ReadLevellingText(levelledFirst, "K2,88.25\n");
  ReadPlanarText(levelledFirst, "1,2,3\nK2,30,40,120.5\n");
  const CStation& k2 = *levelledFirst.FindStation("K2");
  EXPECT_EQ(k2.coord.h, 88.25);  // the levelled height stays
  EXPECT_EQ(k2.given.h, 88.25);
  EXPECT_TRUE(k2.isKnownH);
  EXPECT_TRUE(k2.isKnownXY);
}

// The same known point given again: with the same coordinates nothing is
// said; with others the first stay and a message names both.
TEST(ReadPlanarText, TheSameKnownPointTwiceCountsOnceAndTheFirstLineStays) {
  CNetwork network;
  test::RecordingSink sink;
  ReadPlanarText(network, "1.5,3,2\nK1,10,20\nK1, 10 ,20.000\nK1,11,21\n", sink, "k.txt");
  const CStation& k1 = *network.FindStation("K1");
  EXPECT_EQ(k1.coord.x, 10.0);
  EXPECT_EQ(k1.coord.y, 20.0);
  EXPECT_EQ(k1.given.x, 10.0);
  EXPECT_EQ(k1.given.y, 20.0);
  EXPECT_EQ(test::KnownXYCount(network), 1);
  EXPECT_EQ(network.StationCount(), 1u);
  EXPECT_EQ(sink.messages, std::vector<std::string>{"k.txt 第4行已知点K1再次给出的值(11.000,21.000)与先前的"
                                                    "(10.000,20.000)不同，仍用先前的值：K1,11,21"});
}

// Lines that would be read as something else are left out and named with
// the file, their number and their text; the lines around them are read.
TEST(ReadPlanarText, LinesThatCannotBeReadAreLeftOutAndNamed) {
  struct Case {
    const char* line;
    const char* problem;
  } const cases[] = {
      {"P1,D,296.336", "的坐标不是数字，该行未读入"},  // a kind letter mistyped
      {"K2,,,", "的坐标不是数字，该行未读入"},
      {"K2,100,", "的坐标不是数字，该行未读入"},
      {"K2,1e309,20", "的数值不是有限数，该行未读入"},
      {"K2,10,inf", "的数值不是有限数，该行未读入"},
      {"K2,10,20,nan", "的数值不是有限数，该行未读入"},
      {"P,l,1e309", "的数值不是有限数，该行未读入"},
      {"P,s,inf", "的数值不是有限数，该行未读入"},
      {"P,a,-nan", "的数值不是有限数，该行未读入"},
      {"P,l,1e306", "的数值不是有限数，该行未读入"},  // finite, but too large for an angle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CNetwork network;
    test::RecordingSink sink;
    ReadPlanarText(network, std::string("1.5,3,2\nK1,10,20\n\nK1\n") + c.line + "\nQ,l,1\n", sink, "网.txt");
    EXPECT_EQ(sink.messages, std::vector<std::string>{std::string("网.txt 第5行") + c.problem + "：" + c.line});
    EXPECT_EQ(test::KnownXYCount(network), 1);
    EXPECT_EQ(network.FindStation("K2"), nullptr);
    EXPECT_TRUE(network.FindStation("P") == nullptr || PlanarNode(network, "K1", "P") == nullptr);
    EXPECT_NE(PlanarNode(network, "K1", "Q"), nullptr);
  }
}

// Minutes or seconds of 60 or more: the angle is read as written, with a word.
TEST(ReadPlanarText, AnAngleWithMinutesOrSecondsOf60IsNamed) {
  CNetwork network;
  test::RecordingSink sink;
  ReadPlanarText(network, "1.5,3,2\nA\nB,l,44.99001\nC,a,10.5960\nD,l,10.5959\nE,l,359.5959\n", sink, "a.txt");
  EXPECT_EQ(sink.messages, (std::vector<std::string>{"a.txt 第3行的角度中分或秒不小于60，仍按原值读入：B,l,44.99001",
                                                     "a.txt 第4行的角度中分或秒不小于60，仍按原值读入：C,a,10.5960"}));
  EXPECT_EQ(PlanarNode(network, "A", "B")->direction, DmsToRadians(44.99001));
}

// A precision line that cannot weight the observations refuses the file.
TEST(ReadPlanarText, AnUnusablePrecisionLineRefusesTheFile) {
  for (const char* precision : {"0,3,2", "-1.5,3,2", "1.5,-3,2", "1.5,3,-2", "1.5,0,0", "1e309,3,2", "inf,3,2",
                                "1.5,nan,2", "K1,10,20"}) {
    SCOPED_TRACE(precision);
    CNetwork network;
    network.inputText = "before\r\n";
    test::RecordingSink sink;
    EXPECT_FALSE(ReadPlanarText(network, std::string("\n") + precision + "\nK1,10,20\nK1\nP,l,1\n", sink, "p.txt"));
    EXPECT_EQ(sink.messages, std::vector<std::string>{std::string("p.txt 第2行的先验中误差不是大于0的有限数，文件未读入：") +
                                                      precision});
    EXPECT_FALSE(network.HasStations());
    EXPECT_EQ(network.inputText, "before\r\n");
    EXPECT_EQ(network.sigmaDirection, 0.0);
  }
  for (const char* precision : {"1.5,3,2", "1.5,0,2", "1.5,3,0", "1.5,3"}) {
    SCOPED_TRACE(precision);
    CNetwork network;
    test::RecordingSink sink;
    EXPECT_TRUE(ReadPlanarText(network, std::string(precision) + "\nK1,10,20\n", sink, "p.txt"));
    EXPECT_TRUE(sink.messages.empty());
  }
}

TEST(ReadPlanarText, AKnownPointLineKeepsTheCurrentStation) {
  CNetwork network;
  ReadPlanar(network, "A\nB,l,10\nK9,1,2\nC,s,30\n");
  ASSERT_NE(PlanarNode(network, "A", "C"), nullptr);
  EXPECT_EQ(PlanarNode(network, "A", "C")->distance, 30.0);
  EXPECT_TRUE(network.FindStation("K9")->directions.empty());
}

TEST(ReadPlanarText, ObservationsBeforeTheFirstStationLineAreSkipped) {
  CNetwork network;
  ReadPlanar(network, "B,l,10\nC,s,30\nD,a,45\nA\nB,l,11\n");
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(PlanarNode(network, "A", "B")->direction, DmsToRadians(11.0));
  EXPECT_FALSE(network.hasKnownAzimuth);
}

TEST(ReadPlanarText, ARepeatedStationLineMergesIntoItsList) {
  CNetwork network;
  ReadPlanar(network, "A\nB,l,10\nC\nA,l,20\nA\nB,s,150.5\nD,l,30\n");
  const CStation& a = *network.FindStation("A");
  ASSERT_EQ(a.directions.size(), 2u);
  EXPECT_EQ(a.directions[0].target->name, "B");
  EXPECT_EQ(a.directions[0].direction, DmsToRadians(10.0));
  EXPECT_EQ(a.directions[0].distance, 150.5);
  EXPECT_EQ(a.directions[1].target->name, "D");
}

TEST(ReadPlanarText, DirectionAndDistanceMergeInEitherOrder) {
  CNetwork network;
  ReadPlanar(network, "A\nB,s,100.25\nB,l,45.3025\nC,l,10\nC,s,200\nC,l,0\nC,s,0\nC,l,11\n");
  EXPECT_EQ(PlanarNode(network, "A", "B")->distance, 100.25);
  EXPECT_EQ(PlanarNode(network, "A", "B")->direction, DmsToRadians(45.3025));
  EXPECT_FALSE(PlanarNode(network, "A", "B")->noDirection);  // the reading came after the distance
  // A reading or distance given again leaves the first in place (and is
  // named, tests/data/hostile).
  EXPECT_EQ(PlanarNode(network, "A", "C")->distance, 200.0);
  EXPECT_EQ(PlanarNode(network, "A", "C")->direction, DmsToRadians(10.0));
  EXPECT_EQ(network.FindStation("A")->directions.size(), 2u);
}

TEST(ReadPlanarText, AnAzimuthLineIsStoredAtBothEnds) {
  CNetwork network;
  ReadPlanar(network, "K1,1,2\nK2,3,4\nK1\nK2,a,45.3025\n");
  const double alpha = DmsToRadians(45.3025);
  ASSERT_NE(PlanarNode(network, "K1", "K2"), nullptr);
  ASSERT_NE(PlanarNode(network, "K2", "K1"), nullptr);
  EXPECT_EQ(PlanarNode(network, "K1", "K2")->azimuth, alpha + kTwoPi);
  EXPECT_EQ(PlanarNode(network, "K2", "K1")->azimuth, alpha + kPi);
  EXPECT_EQ(PlanarNode(network, "K2", "K1")->direction, 0.0);
  EXPECT_TRUE(network.hasKnownAzimuth);

  // An azimuth of 0 still counts: it is stored as 2π and π.
  CNetwork zero;
  ReadPlanar(zero, "K1\nK2,A,0\n");
  EXPECT_EQ(PlanarNode(zero, "K1", "K2")->azimuth, kTwoPi);
  EXPECT_EQ(PlanarNode(zero, "K2", "K1")->azimuth, kPi);
}

TEST(ReadPlanarText, AnAzimuthMergesIntoAnExistingLine) {
  CNetwork network;
  ReadPlanar(network, "K1\nK2,l,10\nK2\nK1,s,300\nK1\nK2,a,90\n");
  const CObservation* there = PlanarNode(network, "K1", "K2");
  const CObservation* back = PlanarNode(network, "K2", "K1");
  EXPECT_EQ(there->direction, DmsToRadians(10.0));
  EXPECT_EQ(there->azimuth, kHalfPi + kTwoPi);
  EXPECT_EQ(back->distance, 300.0);
  EXPECT_EQ(back->azimuth, kHalfPi + kPi);
  EXPECT_EQ(network.FindStation("K2")->directions.size(), 1u);
}

// A field more than the kind has is a decimal comma as often as a remark:
// the line is named, never cut to its first fields. Empty fields after the
// last (a trailing comma) are no more fields.
TEST(ReadPlanarText, ExtraFieldsAreNamedAndTheLineLeftOut) {
  CNetwork network;
  test::RecordingSink sink;
  ReadPlanarText(network, "1.5,3,2\nK1,10,20,30,40\nK2,10,20,30,,\nK2\nP,s,12,5\nP,l,1.0,,\n", sink, "f");
  EXPECT_EQ(sink.messages,
            (std::vector<std::string>{"f 第2行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：K1,10,20,30,40",
                                      "f 第5行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：P,s,12,5"}));
  EXPECT_EQ(network.FindStation("K1"), nullptr);
  EXPECT_EQ(network.FindStation("K2")->coord.h, 30.0);
  ASSERT_NE(PlanarNode(network, "K2", "P"), nullptr);
  EXPECT_EQ(PlanarNode(network, "K2", "P")->distance, 0.0);
  EXPECT_FALSE(PlanarNode(network, "K2", "P")->noDirection);
}

TEST(ReadPlanarText, ASecondFileAddsToTheNetworkAndReplacesTheEcho) {
  CNetwork network;
  ReadPlanarText(network, "1,2,3\nA\nB,l,10\n");
  ReadPlanarText(network, "4,5,6\nA\nC,l,20\n");
  EXPECT_EQ(network.sigmaDirection, 4.0);
  EXPECT_EQ(network.FindStation("A")->directions.size(), 2u);
  EXPECT_EQ(network.inputText, "4,5,6\r\nA\r\nC,l,20\r\n");
}

// A line marked switched off ("#关闭:" before an observation line) is read
// as the line it marks and noted for the window to switch off; the mark
// before anything but an observation is named and the line left out.
TEST(ReadPlanarText, MarkedOffObservationsAreReadAndNoted) {
  CNetwork network;
  test::RecordingSink messages;
  ReadPlanarText(network,
                 "1.5,3,2\nK1,100,200\nK1\nP1,l,0\n#关闭:P1,S,123.456\n#关闭:P2,L,10.2030\n#关闭:K9,1,2\n#关闭:A\n",
                 messages, "f.txt");
  ASSERT_EQ(network.markedOff.size(), 2u);
  EXPECT_EQ(network.markedOff[0].kind, ListedKind::kDistance);
  EXPECT_EQ(network.markedOff[0].station, "K1");
  EXPECT_EQ(network.markedOff[0].target, "P1");
  EXPECT_EQ(network.markedOff[1].kind, ListedKind::kDirection);
  EXPECT_EQ(network.markedOff[1].target, "P2");
  const CStation& k1 = *network.FindStation("K1");
  EXPECT_DOUBLE_EQ(k1.directions.Find(network.FindStation("P1"))->distance, 123.456);
  EXPECT_EQ(network.FindStation("K9"), nullptr);
  EXPECT_EQ(messages.messages.size(), 2u);
}

}  // namespace
}  // namespace varo
