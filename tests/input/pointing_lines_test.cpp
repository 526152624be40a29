// SPDX-License-Identifier: Apache-2.0
#include "input/pointing_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/network.h"
#include "core/trig_observation.h"
#include "input/planar_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

std::vector<const Observation*> OfKind(const CNetwork& network, std::string_view kind) {
  std::vector<const Observation*> found;
  for (const Observation& o : network.Observations())
    if (o.kind == kind) found.push_back(&o);
  return found;
}

TEST(PointingLines, ReadAsTypedObservationsWithTheirHeightsAndLines) {
  CNetwork network;
  test::RecordingSink sink;
  ASSERT_TRUE(ReadPlanarText(network,
                             "1.5,2,2,3.0\n"
                             "A,1000,2000,50.123\n"
                             "A\n"
                             "B,L,0.0000\n"
                             "B,Z,87.3015,1.800,1.552\n"
                             "B,sd,512.3456,1.800,1.552\n"
                             "C,V,-2.1530,2.0\n"
                             "C,S,300.0\n",
                             sink, "t.txt"));
  EXPECT_TRUE(sink.messages.empty()) << sink.messages.front();
  EXPECT_EQ(network.sigmaZenith, 3.0);
  const auto zenith = OfKind(network, kZenithAngleKind);
  const auto slope = OfKind(network, kSlopeDistanceKind);
  ASSERT_EQ(zenith.size(), 2u);
  ASSERT_EQ(slope.size(), 1u);
  const CStation& a = *network.FindStation("A");
  EXPECT_EQ(zenith[0]->station, a.index);
  EXPECT_EQ(zenith[0]->target, network.FindStation("B")->index);
  EXPECT_NEAR(zenith[0]->values[0], DmsToRadians(87.3015), 1e-15);
  EXPECT_EQ(zenith[0]->targetHeight, 1.8);
  EXPECT_EQ(zenith[0]->instrumentHeight, 1.552);
  EXPECT_EQ(zenith[0]->line, 5u);
  ASSERT_EQ(network.sourceFiles.size(), 1u);
  EXPECT_EQ(network.sourceFiles[zenith[0]->file], "t.txt");
  // A vertical angle below the horizon is a zenith angle above 90°; the
  // instrument height left out is 0.
  EXPECT_NEAR(zenith[1]->values[0], kHalfPi + (2 + 15.0 / 60 + 30.0 / 3600) * kRadiansPerDegree, 1e-15);
  EXPECT_EQ(zenith[1]->instrumentHeight, 0.0);
  EXPECT_EQ(slope[0]->values[0], 512.3456);
  EXPECT_EQ(slope[0]->line, 6u);
  // With pointings in the file, the known point's height is a known height.
  EXPECT_TRUE(a.isKnownH);
  EXPECT_EQ(a.given.h, 50.123);
  // The horizontal reading and distance stay in the lists.
  EXPECT_NE(a.directions.Find(network.FindStation("B")), nullptr);
  EXPECT_EQ(a.directions.Find(network.FindStation("C"))->distance, 300.0);
}

TEST(PointingLines, AFileWithoutPointingsKeepsItsHeightsWorkingHeights) {
  CNetwork network;
  ASSERT_TRUE(ReadPlanarText(network, "1.5,2,2\nA,1000,2000,50.123\nA\nB,L,0\nB,S,100\n"));
  EXPECT_FALSE(network.FindStation("A")->isKnownH);
  EXPECT_EQ(network.sigmaZenith, 0.0);
  EXPECT_TRUE(network.Observations().empty());
}

struct BadLine {
  const char* line;
  const char* problem;
};

// Values no pointing can have are refused with the file and line, never
// read as 0.
TEST(PointingLines, RefusesWhatNoPointingCanBe) {
  const BadLine cases[] = {
      {"B,Z,0", "的天顶距不在0°与180°之间，该行未读入"},
      {"B,Z,180.0000", "的天顶距不在0°与180°之间，该行未读入"},
      {"B,Z,-5.3000", "的天顶距不在0°与180°之间，该行未读入"},
      {"B,V,90.0000", "的竖直角不在−90°与90°之间，该行未读入"},
      {"B,V,-95", "的竖直角不在−90°与90°之间，该行未读入"},
      {"B,SD,-12.5", "的距离不是正数，该行未读入"},
      {"B,SD,0", "的距离不是正数，该行未读入"},
      {"B,Z,", "的观测值不是数字，该行未读入"},
      {"B,Z,abc", "的观测值不是数字，该行未读入"},
      {"B,Z,89.5,tall", "的觇标高或仪器高不是数字，该行未读入"},
      {"B,SD,300,1.5,x", "的觇标高或仪器高不是数字，该行未读入"},
      {"B,SD,300,150", "的觇标高或仪器高超出±100 m，该行未读入"},
      {"B,Z,89.5,1.5,-101", "的觇标高或仪器高超出±100 m，该行未读入"},
      {"B,Z,inf", "的数值不是有限数，该行未读入"},
      {"B,SD,300,1e309", "的数值不是有限数，该行未读入"},
      {"B,Z,89.5,1.5,1.6,7", "的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入"},
  };
  for (const BadLine& c : cases) {
    CNetwork network;
    test::RecordingSink sink;
    ReadPlanarText(network, std::string("1.5,2,2\nA\nB,L,0\n") + c.line + "\n", sink, "bad.txt");
    ASSERT_EQ(sink.messages.size(), 1u) << c.line;
    EXPECT_EQ(sink.messages[0], std::string("bad.txt 第4行") + c.problem + "：" + c.line);
    EXPECT_TRUE(network.Observations().empty()) << c.line;
  }
}

TEST(PointingLines, AZenithPrecisionThatCannotWeightRefusesTheFile) {
  for (const char* precision : {"1.5,2,2,0", "1.5,2,2,-1", "1.5,2,2,abc", "1.5,2,2,inf"}) {
    CNetwork network;
    test::RecordingSink sink;
    EXPECT_FALSE(ReadPlanarText(network, std::string(precision) + "\nA\nB,Z,90\n", sink, "p.txt")) << precision;
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], std::string("p.txt 第1行的先验中误差不是大于0的有限数，文件未读入：") + precision);
  }
  CNetwork network;
  ASSERT_TRUE(ReadPlanarText(network, "1.5,2,2,\nA\nB,Z,90\n"));  // an empty field: as a direction
  EXPECT_EQ(network.sigmaZenith, 0.0);
  EXPECT_NEAR(network.Observations().at(0).values[0], kHalfPi, 1e-15);
}

TEST(PointingLines, BelongToAStation) {
  CNetwork network;
  test::RecordingSink sink;
  ReadPlanarText(network, "1.5,2,2\nB,Z,90\n", sink, "n.txt");
  EXPECT_EQ(sink.messages, std::vector<std::string>{"n.txt 第2行的观测没有所属测站，该行未读入：B,Z,90"});
}

}  // namespace
}  // namespace varo
