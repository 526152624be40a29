// SPDX-License-Identifier: Apache-2.0
#include "app/control_points.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "adjust/coordinate_operation.h"
#include "core/number_text.h"
#include "support/test_support.h"

namespace varo {
namespace {

// Two points near Wuhan, earth-centred CGCS2000 (m).
constexpr std::array<std::array<double, 3>, 2> kTruth = {
    {{-2191938.9097, 5041893.0982, 3222695.8877}, {-2196372.3120, 5036239.4547, 3228467.5284}}};

struct SystemCase {
  const char* name;
  const char* system;  // as the file names it
  int decimals;        // of the coordinates written
};

class ControlPointSystems : public testing::TestWithParam<SystemCase> {};

// The points written in a system's own axis order (by PROJ, from the
// truth) are placed back at the truth to 0.1 mm.
TEST_P(ControlPointSystems, ArePlacedWhereTheyAre) {
  const SystemCase& c = GetParam();
  const std::string system = c.system;
  std::string error;
  std::string text = "# control\r\n坐标系," + system + "\r\n";
  for (std::size_t k = 0; k < kTruth.size(); ++k) {
    std::array<double, 3> written{};
    if (system.starts_with("GK,")) {
      const auto zone = ParseGaussKrugerZone(system.substr(3));
      ASSERT_TRUE(zone);
      const auto grid = CoordinateOperation::FromDefinition(GaussKrugerDefinition(*zone), error);
      ASSERT_TRUE(grid) << error;
      const std::array<double, 3> en = grid->Forward(kTruth[k]);
      written = {en[1], en[0], en[2]};  // x north, y east
    } else {
      const auto op = CoordinateOperation::BetweenSystemsAsDefined(system, kCgcs2000Geocentric, error);
      ASSERT_TRUE(op) << error;
      written = op->Inverse(kTruth[k]);
    }
    text += "P" + std::to_string(k) + "," + FormatFixed(written[0], c.decimals) + "," +
            FormatFixed(written[1], c.decimals) + "," + FormatFixed(written[2], 5) + "\r\n";
  }
  test::RecordingSink messages;
  const ControlPointFile file = ReadControlPointText(text, messages, "k.txt");
  ASSERT_EQ(file.system, system);
  ASSERT_EQ(file.points.size(), kTruth.size());
  CNetwork network;
  ASSERT_TRUE(PlaceControlPoints(network, file, messages));
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
  for (std::size_t k = 0; k < kTruth.size(); ++k) {
    const CStation* s = network.FindStation("P" + std::to_string(k));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isKnownXYZ);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s->givenXYZ[i], kTruth[k][i], 1e-4) << k << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, ControlPointSystems,
                         testing::Values(SystemCase{"Geographic2D", "EPSG:4490", 11},
                                         SystemCase{"Geographic3D", "EPSG:4480", 11},
                                         SystemCase{"Geocentric", "EPSG:4479", 5},
                                         SystemCase{"ThreeDegreeZone38", "EPSG:4526", 5},
                                         SystemCase{"ZoneOfVaro", "GK,114,3,prefix", 5},
                                         SystemCase{"ZoneWithoutFalseEasting", "GK,114,6,nofalse", 5}),
                         [](const testing::TestParamInfo<SystemCase>& p) { return std::string(p.param.name); });

TEST(PlaceControlPoints, ASystemPROJDoesNotKnowRefusesTheFile) {
  test::RecordingSink messages;
  const ControlPointFile file = ReadControlPointText("CRS,EPSG:999999\nP,1,2,3\n", messages, "k.txt");
  CNetwork network;
  const Outcome placed = PlaceControlPoints(network, file, messages);
  EXPECT_EQ(placed.ending, Ending::kRefused);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind("k.txt 第1行的坐标系“EPSG:999999”无法使用", 0), 0u) << messages.messages[0];
  EXPECT_FALSE(network.HasStations());
}

TEST(ReadControlPointText, NamesLinesBeforeTheSystemAndBadLines) {
  test::RecordingSink messages;
  const ControlPointFile file = ReadControlPointText(
      "P,1,2,3\n坐标系,EPSG:4490\nQ,30,x,3\nR,30,114\n坐标系,EPSG:4479\nS,30,114,5\n", messages, "k.txt");
  ASSERT_EQ(messages.messages.size(), 4u);
  EXPECT_EQ(messages.messages[0].rfind("k.txt 第1行的控制点前没有给出坐标系", 0), 0u) << messages.messages[0];
  EXPECT_EQ(messages.messages[1].rfind("k.txt 第3行的坐标不是数字", 0), 0u) << messages.messages[1];
  EXPECT_EQ(messages.messages[2].rfind("k.txt 第4行的字段数", 0), 0u) << messages.messages[2];
  EXPECT_EQ(messages.messages[3].rfind("k.txt 第5行再次给出坐标系", 0), 0u) << messages.messages[3];
  EXPECT_EQ(file.system, "EPSG:4490");
  ASSERT_EQ(file.points.size(), 1u);
  EXPECT_EQ(file.points[0].name, "S");
  EXPECT_EQ(file.points[0].line, 6u);
}

TEST(ParseGaussKrugerZone, TakesItsParts) {
  const auto zone = ParseGaussKrugerZone("117,6,prefix,nofalse");
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->centralMeridianDegrees, 117.0);
  EXPECT_EQ(zone->zoneWidthDegrees, 6);
  EXPECT_TRUE(zone->zonePrefix);
  EXPECT_FALSE(zone->falseEasting);
  EXPECT_FALSE(ParseGaussKrugerZone("east"));
  EXPECT_FALSE(ParseGaussKrugerZone("114.5,3,prefix"));  // no zone's meridian
  EXPECT_FALSE(ParseGaussKrugerZone("117,4"));
  EXPECT_FALSE(ParseGaussKrugerZone("200"));
}

}  // namespace
}  // namespace varo
