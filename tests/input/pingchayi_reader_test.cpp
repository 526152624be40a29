// SPDX-License-Identifier: Apache-2.0
#include "input/pingchayi_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/angles.h"
#include "network_queries.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::LevellingNode;
using test::PlanarNode;
using test::StationNames;

const std::string kRefused = "对不起,此数据格式暂时无法处理！";

struct PingChaYiResult {
  int format = 0;
  std::vector<std::string> messages;
};

PingChaYiResult Read(CNetwork& network, const std::string& text) {
  test::RecordingSink sink;
  const int format = ReadPingChaYiText(network, text, sink);
  return {format, sink.messages};
}

TEST(ReadPingChaYiFile, ReadsAGbkFormat6File) {
  CNetwork network;
  test::RecordingSink sink;
  const PingChaYiRead read = ReadPingChaYiFile(network, test::TestDataPath("input/pingchayi_gbk.txt"), sink);
  ASSERT_TRUE(read.status) << read.status.message;
  EXPECT_EQ(read.format, 6);
  EXPECT_TRUE(sink.messages.empty());

  EXPECT_EQ(network.sigmaDirection, 1.5);
  EXPECT_EQ(network.sigmaDistConst, 3.0);
  EXPECT_EQ(network.sigmaDistPpm, 2.0);
  // 戊5 has code 00 and no observation: it never becomes a station.
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"甲1", "乙2", "丁4", "丙3"}));
  EXPECT_EQ(test::KnownXYCount(network), 2);
  EXPECT_EQ(test::KnownHCount(network), 2);

  const CStation& first = *network.FindStation("甲1");
  EXPECT_TRUE(first.isKnownXY);
  EXPECT_TRUE(first.isKnownH);
  EXPECT_EQ(first.coord.x, 3320.118);
  EXPECT_EQ(first.given.y, 5410.062);
  EXPECT_EQ(first.given.h, 120.5);
  const CStation& second = *network.FindStation("乙2");
  EXPECT_TRUE(second.isKnownXY);
  EXPECT_FALSE(second.isKnownH);
  EXPECT_EQ(second.coord.h, 0.0);  // a line with four fields has no height to give
  const CStation& fourth = *network.FindStation("丁4");
  EXPECT_FALSE(fourth.isKnownXY);
  EXPECT_TRUE(fourth.isKnownH);
  EXPECT_EQ(fourth.coord.h, 118.2);

  const CObservation* planar = PlanarNode(network, "甲1", "丙3");
  ASSERT_NE(planar, nullptr);
  EXPECT_EQ(planar->direction, DmsToRadians(73.1520));
  EXPECT_EQ(planar->distance, 612.334);
  EXPECT_EQ(LevellingNode(network, "甲1", "丙3")->direction, -0.75);
  EXPECT_EQ(LevellingNode(network, "甲1", "丙3")->distance, 612.334);
  EXPECT_EQ(LevellingNode(network, "丙3", "甲1")->direction, 0.75);
  EXPECT_EQ(LevellingNode(network, "乙2", "甲1")->direction, -1.25);
  EXPECT_EQ(LevellingNode(network, "乙2", "甲1")->distance, 360.123);

  // 丙3,丁4,,250.5: no direction reading, no field 5: a distance only.
  EXPECT_TRUE(PlanarNode(network, "丙3", "丁4")->noDirection);
  EXPECT_EQ(PlanarNode(network, "丙3", "丁4")->distance, 250.5);
  EXPECT_EQ(LevellingNode(network, "丙3", "丁4"), nullptr);
  EXPECT_EQ(LevellingNode(network, "丁4", "丙3"), nullptr);
  EXPECT_EQ(network.inputText, "");
}

TEST(ReadPingChaYiFile, AFileThatCannotBeOpenedChangesNothing) {
  test::TempDir dir;
  CNetwork network;
  test::RecordingSink sink;
  const PingChaYiRead read = ReadPingChaYiFile(network, dir.Path("none.txt"), sink);
  EXPECT_FALSE(read.status);
  EXPECT_NE(read.status.message.find(dir.Path("none.txt")), std::string::npos);
  EXPECT_EQ(read.format, 0);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(network.HasStations());
}

TEST(ReadPingChaYiText, Format1ReadsThePlanarPartOnly) {
  CNetwork network;
  const PingChaYiResult r = Read(network, "Format:1\n[STATION]\nK1,10,100,200,50\n[OBSER]\nK1,P,12.3000,150.5,2.5\n");
  EXPECT_EQ(r.format, 1);
  EXPECT_EQ(PlanarNode(network, "K1", "P")->direction, DmsToRadians(12.3));
  EXPECT_EQ(PlanarNode(network, "K1", "P")->distance, 150.5);
  EXPECT_TRUE(network.FindStation("K1")->levellings.empty());
  EXPECT_TRUE(network.FindStation("P")->levellings.empty());
  EXPECT_EQ(network.FindStation("K1")->coord.h, 0.0);
}

TEST(ReadPingChaYiText, Format4ReadsTheLevellingPartOnly) {
  CNetwork network;
  const PingChaYiResult r = Read(network, "Format:4\n[STATION]\nK1,01,,,50\n[OBSER]\nK1,P,12.3000,1.5,2.5\n");
  EXPECT_EQ(r.format, 4);
  EXPECT_TRUE(network.FindStation("K1")->directions.empty());
  EXPECT_EQ(LevellingNode(network, "K1", "P")->direction, 2.5);
  EXPECT_EQ(LevellingNode(network, "K1", "P")->distance, 1.5);
  EXPECT_EQ(LevellingNode(network, "P", "K1")->direction, -2.5);
  EXPECT_EQ(network.FindStation("K1")->given.h, 50.0);
}

// Which known values a station line "K,<code>,100,200,50" gives in each format.
struct CodeCase {
  int format;
  const char* code;
  bool knownXY;
  bool knownH;
};

class PingChaYiStationCode : public testing::TestWithParam<CodeCase> {};

TEST_P(PingChaYiStationCode, CountsOnlyWhereTheFormatUsesTheCode) {
  const CodeCase c = GetParam();
  CNetwork network;
  const PingChaYiResult r =
      Read(network, "Format:" + std::to_string(c.format) + "\n[STATION]\nK," + c.code + ",100,200,50\n");
  EXPECT_EQ(r.format, c.format);
  const CStation* k = network.FindStation("K");
  if (!c.knownXY && !c.knownH) {
    EXPECT_EQ(k, nullptr);
    return;
  }
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->isKnownXY, c.knownXY);
  EXPECT_EQ(k->isKnownH, c.knownH);
  EXPECT_EQ(test::KnownXYCount(network), c.knownXY ? 1 : 0);
  EXPECT_EQ(test::KnownHCount(network), c.knownH ? 1 : 0);
  EXPECT_EQ(k->coord.x, c.knownXY ? 100.0 : 0.0);
  EXPECT_EQ(k->given.y, c.knownXY ? 200.0 : 0.0);
  EXPECT_EQ(k->coord.h, c.knownH ? 50.0 : 0.0);
  EXPECT_EQ(k->given.h, c.knownH ? 50.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndCodes, PingChaYiStationCode,
    testing::Values(CodeCase{1, "10", true, false}, CodeCase{1, "01", false, false}, CodeCase{1, "11", false, false},
                    CodeCase{4, "10", false, false}, CodeCase{4, "01", false, true}, CodeCase{4, "11", false, false},
                    CodeCase{6, "10", true, false}, CodeCase{6, "01", false, true}, CodeCase{6, "11", true, true},
                    CodeCase{6, "00", false, false}, CodeCase{6, "1", false, false},
                    CodeCase{6, "110", false, false}));

// Listed again with other values, a known point keeps the first ones and a
// message names both; listed again with the same values, nothing is said.
TEST(ReadPingChaYiText, AKnownPointListedTwiceCountsOnceAndKeepsItsFirstValues) {
  CNetwork network;
  test::RecordingSink sink;
  ReadPingChaYiText(network, "Format:6\n[STATION]\nK,11,1,2,3\nK,10,1,2\nK,10,4,5\nK,01,,,6\n", sink, "d.txt");
  EXPECT_EQ(test::KnownXYCount(network), 1);
  EXPECT_EQ(test::KnownHCount(network), 1);
  EXPECT_EQ(network.FindStation("K")->coord.x, 1.0);
  EXPECT_EQ(network.FindStation("K")->coord.h, 3.0);
  EXPECT_EQ(sink.messages,
            (std::vector<std::string>{
                "d.txt 第5行已知点K再次给出的值(4.000,5.000)与先前的(1.000,2.000)不同，仍用先前的值：K,10,4,5",
                "d.txt 第6行已知点K再次给出的值6.000与先前的3.000不同，仍用先前的值：K,01,,,6"}));
}

// Lines that would be read as something else are left out and named with
// the file, their number and their text; the lines around them are read.
TEST(ReadPingChaYiText, LinesThatCannotBeReadAreLeftOutAndNamed) {
  struct Case {
    const char* line;
    const char* problem;
  } const cases[] = {
      {"K2,10,,,", "的坐标不是数字，该行未读入"},
      {"K2,11,x,5,6", "的坐标不是数字，该行未读入"},
      {"K2,10,1e309,5", "的数值不是有限数，该行未读入"},
      {"K2,11,4,5,inf", "的数值不是有限数，该行未读入"},
      {"A,K2,nan,100,1", "的数值不是有限数，该行未读入"},
      {"A,K2,1,1e999,1", "的数值不是有限数，该行未读入"},
      {"A,K2,1,100,-inf", "的数值不是有限数，该行未读入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const bool observation = std::string_view(c.line).starts_with("A,");
    const std::string text = std::string("MO:1\nFormat:6\n[STATION]\nK1,11,1,2,3\n") + (observation ? "[OBSER]\n" : "") +
                             c.line + "\n[OBSER]\nK1,B,10,100,1\n";
    CNetwork network;
    test::RecordingSink sink;
    EXPECT_EQ(ReadPingChaYiText(network, text, sink, "d.txt"), 6);
    const int line = observation ? 6 : 5;
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"d.txt 第" + std::to_string(line) + "行" + c.problem + "：" + c.line});
    EXPECT_EQ(network.FindStation("K2"), nullptr);
    EXPECT_EQ(test::KnownXYCount(network), 1);
    EXPECT_NE(PlanarNode(network, "K1", "B"), nullptr);
    EXPECT_NE(LevellingNode(network, "K1", "B"), nullptr);
  }
}

TEST(ReadPingChaYiText, ADirectionWithMinutesOrSecondsOf60IsNamed) {
  CNetwork network;
  test::RecordingSink sink;
  ReadPingChaYiText(network, "Format:1\n[OBSER]\nA,B,44.99001,100\nA,C,10.5959,100\n", sink, "d.txt");
  EXPECT_EQ(sink.messages,
            std::vector<std::string>{"d.txt 第3行的角度中分或秒不小于60，仍按原值读入：A,B,44.99001,100"});
  EXPECT_EQ(PlanarNode(network, "A", "B")->direction, DmsToRadians(44.99001));
}

// A standard error written as a number that weights nothing refuses a file
// with planar data; a levelling file does not use them.
TEST(ReadPingChaYiText, AnUnusableStandardErrorRefusesAFileWithPlanarData) {
  for (const char* header : {"MO:0", "MO:-1", "MS:-3", "MR:-2", "MO:inf", "MS:1e999", "MR:nan"}) {
    SCOPED_TRACE(header);
    CNetwork network;
    network.sigmaDirection = 7.0;
    test::RecordingSink sink;
    EXPECT_EQ(ReadPingChaYiText(network, std::string("MO:1.5\n") + header + "\nFormat:6\n[STATION]\nK,10,1,2\n", sink,
                                "d.txt"),
              0);
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{std::string("d.txt 第2行的先验中误差不是大于0的有限数，文件未读入：") + header});
    EXPECT_FALSE(network.HasStations());
    EXPECT_EQ(network.sigmaDirection, 7.0);
    CNetwork levelling;
    EXPECT_EQ(ReadPingChaYiText(levelling, std::string(header) + "\nFormat:4\n[STATION]\nK,01,,,2\n", sink), 4);
    EXPECT_TRUE(levelling.HasStations());
  }
}

// A value a line does not give is not observed: no direction makes a
// distance only, no height difference no levelled line; a value of 0 that is
// written is a measurement.
TEST(ReadPingChaYiText, AValueTheLineDoesNotGiveIsNotObserved) {
  CNetwork network;
  Read(network, "Format:6\n[OBSER]\nA,B,,100\nA,C,,100,\nA,D,0,100,0\nA,E,10.3025\nA,F\n");
  EXPECT_EQ(LevellingNode(network, "A", "B"), nullptr);
  EXPECT_EQ(LevellingNode(network, "B", "A"), nullptr);
  EXPECT_EQ(LevellingNode(network, "A", "C"), nullptr);
  ASSERT_NE(PlanarNode(network, "A", "B"), nullptr);
  EXPECT_TRUE(PlanarNode(network, "A", "B")->noDirection);
  EXPECT_EQ(PlanarNode(network, "A", "B")->distance, 100.0);

  ASSERT_NE(PlanarNode(network, "A", "D"), nullptr);
  EXPECT_FALSE(PlanarNode(network, "A", "D")->noDirection);  // a reading of 0°
  ASSERT_NE(LevellingNode(network, "A", "D"), nullptr);
  EXPECT_EQ(LevellingNode(network, "A", "D")->direction, 0.0);  // a height difference of 0

  EXPECT_FALSE(PlanarNode(network, "A", "E")->noDirection);  // a direction without distance
  EXPECT_EQ(LevellingNode(network, "A", "E"), nullptr);
  EXPECT_EQ(PlanarNode(network, "A", "F"), nullptr);  // nothing measured
}

// The value of a header line starts after any one separator character.
struct HeaderCase {
  const char* line;
  int format;
};

class PingChaYiHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(PingChaYiHeader, FormatLine) {
  CNetwork network;
  EXPECT_EQ(Read(network, std::string(GetParam().line) + "\n").format, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Separators, PingChaYiHeader,
                         testing::Values(HeaderCase{"Format:6", 6}, HeaderCase{"Format=6", 6},
                                         HeaderCase{"Format 6", 0},  // the space is removed first
                                         HeaderCase{"Format6", 0}, HeaderCase{"Format:4.9", 4},
                                         HeaderCase{"Format：1", 1},  // a full-width colon
                                         HeaderCase{"format:6", 0}, HeaderCase{"Format", 0},
                                         HeaderCase{"Format:1e999", 0}, HeaderCase{"Format:-6", -6},
                                         HeaderCase{"Format:6,", 0}));

TEST(ReadPingChaYiText, PrecisionHeaders) {
  CNetwork network;
  Read(network, "MO=2.5\nMS:4\nMR 7\nMO\n");
  EXPECT_EQ(network.sigmaDirection, 0.0);  // the last MO line has no value
  EXPECT_EQ(network.sigmaDistConst, 4.0);
  EXPECT_EQ(network.sigmaDistPpm, 0.0);  // "MR7" after its space is removed: the 7 is the separator
}

TEST(ReadPingChaYiText, APointNamedLikeAHeaderIsReadAsOne) {
  CNetwork network;
  network.sigmaDirection = 1.5;
  const PingChaYiResult r = Read(network, "Format:1\n[OBSER]\nMOUNT\nMOUNT,K,1,100\n");
  EXPECT_EQ(r.format, 1);
  EXPECT_EQ(network.sigmaDirection, 0.0);
  EXPECT_NE(PlanarNode(network, "MOUNT", "K"), nullptr);
}

TEST(ReadPingChaYiText, AnUnsupportedFormatIsRefusedAtTheFirstMarker) {
  CNetwork network;
  const PingChaYiResult r = Read(network, "MO:1.5\nFormat:2\nA,B,1,2\n[STATION]\nK,10,1,2\n[OBSER]\nK,P,1,2\n");
  EXPECT_EQ(r.format, 0);
  EXPECT_EQ(r.messages, (std::vector<std::string>{kRefused}));
  EXPECT_EQ(network.sigmaDirection, 1.5);  // the header before the marker stays
  EXPECT_FALSE(network.HasStations());

  CNetwork noFormat;
  const PingChaYiResult none = Read(noFormat, "[OBSER]\nK,P,1,2\n");
  EXPECT_EQ(none.format, 0);
  EXPECT_EQ(none.messages, (std::vector<std::string>{kRefused}));
  EXPECT_FALSE(noFormat.HasStations());
}

TEST(ReadPingChaYiText, AFormatChangedInsideTheSectionsRefusesFromThere) {
  CNetwork network;
  const PingChaYiResult r = Read(network, "Format:1\n[OBSER]\nA,B,1,2\nFormat:3\nC,D,1,2\n");
  EXPECT_EQ(r.format, 0);
  EXPECT_EQ(r.messages, (std::vector<std::string>{kRefused}));
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"A", "B"}));
}

TEST(ReadPingChaYiText, AFileWithoutMarkersReadsNoPoint) {
  CNetwork network;
  const PingChaYiResult r = Read(network, "Format:4\nK,01,1,2,3\nA,B,1,2,3\n");
  EXPECT_EQ(r.format, 4);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_FALSE(network.HasStations());

  CNetwork other;
  const PingChaYiResult unsupported = Read(other, "Format:9\n");
  EXPECT_EQ(unsupported.format, 9);  // nothing was read, and nothing refused
  EXPECT_TRUE(unsupported.messages.empty());
}

TEST(ReadPingChaYiText, LinesWithCommasBeforeTheFirstMarkerAreIgnored) {
  CNetwork network;
  Read(network, "Format:1\nK,10,1,2\nMO,5\n[STATION]\n");
  EXPECT_FALSE(network.HasStations());
  EXPECT_EQ(network.sigmaDirection, 0.0);
}

TEST(ReadPingChaYiText, AnObservationSectionFirstReadsStationLinesAsObservations) {
  CNetwork network;
  const PingChaYiResult r = Read(network, "Format:1\n[OBSER]\n[STATION]\nK1,10,100,200\n");
  EXPECT_EQ(r.format, 1);
  EXPECT_EQ(StationNames(network), (std::vector<std::string>{"K1", "10"}));
  EXPECT_FALSE(network.FindStation("K1")->isKnownXY);
  EXPECT_EQ(PlanarNode(network, "K1", "10")->direction, DmsToRadians(100.0));
  EXPECT_EQ(PlanarNode(network, "K1", "10")->distance, 200.0);
}

TEST(ReadPingChaYiText, TheObservationSectionLastsToTheEnd) {
  CNetwork network;
  Read(network, "Format:1\n[STATION]\nK1,10,1,2\n[OBSER]\nK1,P,1,2\n[STATION]\nK2,10,3,4\n");
  EXPECT_EQ(test::KnownXYCount(network), 1);
  EXPECT_FALSE(network.FindStation("K2")->isKnownXY);
  EXPECT_NE(PlanarNode(network, "K2", "10"), nullptr);
}

TEST(ReadPingChaYiText, ASecondFileMergesIntoTheFirst) {
  CNetwork network;
  Read(network, "Format:1\n[STATION]\nK1,10,1,2\n[OBSER]\nK1,P,10,0\n");
  const PingChaYiResult second = Read(network, "Format:4\n[STATION]\nK1,01,,,7\n[OBSER]\nK1,P,0,300,1.5\n");
  EXPECT_EQ(second.format, 4);
  const CStation& k1 = *network.FindStation("K1");
  EXPECT_TRUE(k1.isKnownXY);
  EXPECT_TRUE(k1.isKnownH);
  EXPECT_EQ(test::KnownXYCount(network), 1);
  EXPECT_EQ(test::KnownHCount(network), 1);
  EXPECT_EQ(PlanarNode(network, "K1", "P")->direction, DmsToRadians(10.0));
  EXPECT_EQ(PlanarNode(network, "K1", "P")->distance, 0.0);
  EXPECT_EQ(LevellingNode(network, "K1", "P")->distance, 300.0);
}

TEST(ReadPingChaYiText, MarkersMustStandAloneAndExactly) {
  CNetwork network;
  const PingChaYiResult r = Read(network, "Format:1\n[station]\n[STATION]x\n\t[OBSER]\nK,10,1,2\n");
  EXPECT_EQ(r.format, 1);
  EXPECT_FALSE(network.HasStations());
  CNetwork spaced;
  Read(spaced, "Format:1\n [ STATION ] \nK,10,1,2\n");
  EXPECT_TRUE(spaced.FindStation("K")->isKnownXY);  // spaces are removed first
}

TEST(ReadPingChaYiText, ExtraFieldsAreNamed) {
  CNetwork network;
  test::RecordingSink sink;
  ReadPingChaYiText(network, "Format:6\n[OBSER]\nA,B,1,2,3,,\nC,D,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n", sink, "f");
  EXPECT_EQ(LevellingNode(network, "A", "B")->direction, 3.0);
  EXPECT_EQ(LevellingNode(network, "A", "B")->distance, 2.0);
  EXPECT_EQ(network.FindStation("C"), nullptr);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].rfind("f 第4行的字段多于", 0), 0u) << sink.messages[0];
}

}  // namespace
}  // namespace varo
