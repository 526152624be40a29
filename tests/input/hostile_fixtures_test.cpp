// SPDX-License-Identifier: Apache-2.0
// Small hostile files, each through its reader: a line that would be read as
// something else than it says is named in a message, never dropped,
// replaced or cut without a word. The files are in tests/data/hostile/.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/text_codec.h"
#include "input/levelling_reader.h"
#include "input/pingchayi_reader.h"
#include "input/planar_reader.h"
#include "network_queries.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::LevellingNode;
using test::PlanarNode;
using test::StationNames;
using Names = std::vector<std::string>;

enum class Reader { kPlanar, kLevelling, kPingChaYi };

struct Fixture {
  const char* file;
  Reader reader;
  std::vector<std::string> messages;  // each as shown, the file named "f"
  std::function<void(const CNetwork&)> check;
};

void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.file; }

std::vector<std::string> Read(const Fixture& fixture, CNetwork& network) {
  const std::string text = DecodeFileText(test::ReadBytes(test::TestDataPath(std::string("hostile/") + fixture.file)));
  test::RecordingSink sink;
  switch (fixture.reader) {
    case Reader::kPlanar:
      ReadPlanarText(network, text, sink, "f");
      break;
    case Reader::kLevelling:
      ReadLevellingText(network, text, sink, "f");
      break;
    case Reader::kPingChaYi:
      ReadPingChaYiText(network, text, sink, "f");
      break;
  }
  return sink.messages;
}

const Fixture kFixtures[] = {
    {"nul_in_names.txt",
     Reader::kLevelling,
     {"f 第2行的点名含有控制字符或非字符，该行未读入：K1,Q\uFFFDA,1.0,1.0",
      "f 第3行的点名含有控制字符或非字符，该行未读入：K1,Q\uFFFDB,2.0,1.0"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"K1", "P1"}));
       ASSERT_NE(LevellingNode(n, "K1", "P1"), nullptr);
       EXPECT_EQ(LevellingNode(n, "K1", "P1")->direction, 1.5);
     }},
    {"noncharacters_in_names.txt",
     Reader::kPlanar,
     {"f 第3行的点名含有控制字符或非字符，该行未读入：Q\uFFFD,300,400",
      "f 第5行的点名含有控制字符或非字符，该行未读入：Q\uFFFD,s,50"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"北京", "上海"}));
       ASSERT_NE(PlanarNode(n, "北京", "上海"), nullptr);
       EXPECT_EQ(PlanarNode(n, "北京", "上海")->distance, 50.5);
     }},
    {"tab_in_station_name.txt",
     Reader::kPlanar,
     // The tab separates, as a comma would: a known point without coordinates.
     {"f 第3行的坐标不是数字，该行未读入：K1,X", "f 第4行的观测没有所属测站，该行未读入：P1,s,10"},
     [](const CNetwork& n) { EXPECT_EQ(StationNames(n), (Names{"K1"})); }},
    {"observations_before_station.txt",
     Reader::kPlanar,
     {"f 第3行的观测没有所属测站，该行未读入：P1,l,0", "f 第4行的观测没有所属测站，该行未读入：P1,s,10"},
     [](const CNetwork& n) {
       ASSERT_NE(PlanarNode(n, "K1", "P1"), nullptr);
       EXPECT_EQ(PlanarNode(n, "K1", "P1")->distance, 447.2114);
       EXPECT_EQ(n.FindStation("P1")->directions.size(), 0u);
     }},
    // A measurement given again keeps the first: one value per line and end.
    {"repeated_planar.txt",
     Reader::kPlanar,
     {"f 第6行的观测值在前面已经给出，该行未读入，仍用先前的值：P1,S,447.2300",
      "f 第7行的观测值在前面已经给出，该行未读入，仍用先前的值：P1,L,12.0000"},
     [](const CNetwork& n) {
       ASSERT_NE(PlanarNode(n, "K1", "P1"), nullptr);
       EXPECT_EQ(PlanarNode(n, "K1", "P1")->distance, 447.2114);
       EXPECT_EQ(PlanarNode(n, "K1", "P1")->direction, 0.0);
     }},
    {"repeated_levelling.txt",
     Reader::kLevelling,
     {"f 第3行的观测值在前面已经给出，该行未读入，仍用先前的值：B,A,-1.490,2.0",
      "f 第4行的观测值在前面已经给出，该行未读入，仍用先前的值：A,B,1.510,2.0"},
     [](const CNetwork& n) {
       EXPECT_EQ(LevellingNode(n, "A", "B")->direction, 1.5);
       EXPECT_EQ(LevellingNode(n, "B", "A")->direction, -1.5);
     }},
    // The back sight from P is P's own line, merged as it always was; the
    // line from A given again is named.
    {"repeated_pingchayi.txt",
     Reader::kPingChaYi,
     {"f 第10行的观测值在前面已经给出，该行未读入，仍用先前的值：A,P,0.0000,100.2,1.51"},
     [](const CNetwork& n) {
       EXPECT_EQ(PlanarNode(n, "A", "P")->distance, 100.0);
       EXPECT_EQ(LevellingNode(n, "P", "A")->direction, -1.5);
       EXPECT_EQ(LevellingNode(n, "A", "P")->direction, 1.49);  // the back sight's, not the repeat's 1.51
     }},
    // An empty reading is no reading of 0.
    {"empty_planar_readings.txt",
     Reader::kPlanar,
     {"f 第4行的观测值不是数字，该行未读入：P1,L,", "f 第5行的观测值不是数字，该行未读入：P1,S,abc"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"K1", "P2"}));
     }},
    {"empty_height_difference.txt",
     Reader::kLevelling,
     {"f 第2行的观测值不是数字，该行未读入：BM1,P1,,1.5"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"BM1", "P2"}));
     }},
    // In a third-party file an empty field is a value not observed.
    {"words_in_pingchayi_fields.txt",
     Reader::kPingChaYi,
     {"f 第8行的观测值不是数字，该行未读入：A,P,x,100.0,1.5"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"A", "Q"}));
       ASSERT_NE(PlanarNode(n, "A", "Q"), nullptr);
       EXPECT_TRUE(PlanarNode(n, "A", "Q")->noDirection);
       EXPECT_EQ(LevellingNode(n, "A", "Q"), nullptr);
     }},
    // A number with more than white space after it is not cut to its start.
    {"text_after_numbers.txt",
     Reader::kPlanar,
     {"f 第3行的数值后面有多余的字符，该行未读入：K2,100.5m,20",
      "f 第5行的数值后面有多余的字符，该行未读入：P1,S,44\uFFFD7.2114"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"K1", "P2"}));
       EXPECT_EQ(PlanarNode(n, "K1", "P2")->distance, 12.5);
     }},
    {"text_after_levelling_numbers.txt",
     Reader::kLevelling,
     {"f 第1行的数值后面有多余的字符，该行未读入：BM1,100.0x",
      "f 第3行的数值后面有多余的字符，该行未读入：BM2,P1,1.5,1.0km"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"BM2", "P2"}));
     }},
    // Standard errors whose distance weights a double cannot hold refuse
    // the file, as unusable ones do.
    {"huge_precision.txt",
     Reader::kPlanar,
     {"f 第1行的先验中误差过大或过小，无法为观测值定权，文件未读入：1e308,1e308,1e308"},
     [](const CNetwork& n) { EXPECT_FALSE(n.HasStations()); }},
    {"large_common_precision.txt", Reader::kPlanar, {}, [](const CNetwork& n) { EXPECT_EQ(n.sigmaDirection, 1e300); }},
    {"tiny_precision.txt",
     Reader::kPlanar,
     {"f 第1行的先验中误差过大或过小，无法为观测值定权，文件未读入：1e-200,2,2"},
     [](const CNetwork& n) { EXPECT_FALSE(n.HasStations()); }},
    {"huge_pingchayi_precision.txt",
     Reader::kPingChaYi,
     {"f 第3行的先验中误差过大或过小，无法为观测值定权，文件未读入：MR:1e308"},
     [](const CNetwork& n) {
       EXPECT_FALSE(n.HasStations());
       EXPECT_EQ(n.sigmaDirection, 0.0);
     }},
    // Separators typed for the comma are commas where that is unambiguous; a
    // line that lost its only separator with its spaces is named.
    {"separators_in_levelling.txt",
     Reader::kLevelling,
     {"f 第5行不是水准数据行（没有用逗号分隔的字段），该行未读入：BM3100.000",
      "f 第6行的起点和终点是同一点，该行未读入：P1,P1,0.5,1.0",
      "f 第7行不是水准数据行（没有用逗号分隔的字段），该行未读入：hello"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"BM1", "BM2", "P1"}));
       EXPECT_EQ(test::KnownHCount(n), 2);
       EXPECT_EQ(n.FindStation("BM1")->given.h, 100.0);
       ASSERT_NE(LevellingNode(n, "BM1", "P1"), nullptr);
       EXPECT_EQ(LevellingNode(n, "BM1", "P1")->direction, 1.234);
       EXPECT_EQ(LevellingNode(n, "BM1", "P1")->distance, 2.0);
       ASSERT_NE(LevellingNode(n, "P1", "BM2"), nullptr);
       EXPECT_EQ(LevellingNode(n, "P1", "BM2")->direction, -0.23);
     }},
    {"separators_in_pingchayi.txt",
     Reader::kPingChaYi,
     {"f 第10行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：A01,P2,0.0000,575,6483,7.7555"},
     [](const CNetwork& n) {
       EXPECT_EQ(n.sigmaDirection, 1.5);
       EXPECT_TRUE(n.FindStation("A")->isKnownXY);
       EXPECT_EQ(n.FindStation("A")->given.y, 200.0);
       ASSERT_NE(PlanarNode(n, "A", "P"), nullptr);
       EXPECT_EQ(PlanarNode(n, "A", "P")->distance, 100.0);
       EXPECT_EQ(n.FindStation("A01"), nullptr);
       // A line with a height difference and no direction is levelled only.
       ASSERT_NE(LevellingNode(n, "1", "5"), nullptr);
       EXPECT_EQ(LevellingNode(n, "1", "5")->distance, 1380.0);
       EXPECT_EQ(LevellingNode(n, "1", "5")->direction, 3.102);
       EXPECT_TRUE(n.FindStation("1")->directions.empty());
       EXPECT_TRUE(n.FindStation("5")->directions.empty());
       // Without a height difference it is a planar distance.
       ASSERT_NE(PlanarNode(n, "A", "Q"), nullptr);
       EXPECT_TRUE(PlanarNode(n, "A", "Q")->noDirection);
       EXPECT_EQ(PlanarNode(n, "A", "Q")->distance, 50.0);
     }},
    // A decimal comma makes one field two: the line is named, not cut.
    {"decimal_comma_planar.txt",
     Reader::kPlanar,
     {"f 第4行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：K3,1,2,3,4",
      "f 第7行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：P1,S,447,2125",
      "f 第8行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：P1,l,45,3000"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"K1", "K2", "P1"}));
       ASSERT_NE(PlanarNode(n, "K1", "P1"), nullptr);
       EXPECT_EQ(PlanarNode(n, "K1", "P1")->distance, 447.2125);
       EXPECT_TRUE(PlanarNode(n, "K1", "P1")->noDirection);
     }},
    {"decimal_comma_levelling.txt",
     Reader::kLevelling,
     {"f 第2行的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入：BM1,P2,2,0010,1.2"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"BM1", "P1"}));
     }},
    // A line of words without a comma is no station at 0, 0.
    {"junk_lines_planar.txt",
     Reader::kPlanar,
     {"f 第4行的测站后面没有可用的观测值，该行未读入：helloworld",
      "f 第9行的测站后面没有可用的观测值，该行未读入：helloworld"},
     [](const CNetwork& n) {
       EXPECT_EQ(StationNames(n), (Names{"K1", "K2", "P1"}));
     }},
    // A distance that is none is named, also where the other end measured
    // the line and would stand in for it.
    {"distance_at_one_end.txt",
     Reader::kPlanar,
     {"f 第5行的距离不是正数，该行未读入：P1,s,-5", "f 第9行的距离不是正数，该行未读入：P2,s,0",
      "f 第12行的距离不是正数，该行未读入：K1,s,1e-320"},
     [](const CNetwork& n) {
       EXPECT_EQ(PlanarNode(n, "P1", "K1")->distance, 100.0);
       EXPECT_EQ(PlanarNode(n, "K1", "P1")->distance, 0.0);
       EXPECT_EQ(PlanarNode(n, "P2", "P1")->distance, 50.0);
     }},
};

class HostileFixture : public testing::TestWithParam<Fixture> {};

TEST_P(HostileFixture, IsReadAsItSaysOrNamed) {
  CNetwork network;
  EXPECT_EQ(Read(GetParam(), network), GetParam().messages);
  GetParam().check(network);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFixture, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& param) {
                           std::string name = param.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace varo
