// SPDX-License-Identifier: Apache-2.0
// Transformations through PROJ, against published examples and against
// the EPSG definitions of the CGCS2000 Gauss-Krüger zones.
#include "adjust/coordinate_operation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace varo {
namespace {

double Degrees(int d, int m, double s) { return d + m / 60.0 + s / 3600.0; }

struct PublishedCase {
  const char* name;
  const char* source;
  const char* target;
  std::array<double, 3> in;
  std::array<double, 3> out;
  double tolerance;  // half a unit of the last printed digit, m
};

class PublishedTransformation : public testing::TestWithParam<PublishedCase> {};

// IOGP Publication 373-7-2, Geomatics Guidance Note 7 part 2 (EPSG): the
// worked example of its geographic/geocentric conversion, printed to the
// millimetre.
TEST_P(PublishedTransformation, AgreesToItsPrintedDigits) {
  const PublishedCase& c = GetParam();
  std::string error;
  const auto operation = CoordinateOperation::BetweenSystems(c.source, c.target, error);
  ASSERT_TRUE(operation) << error;
  const std::array<double, 3> out = operation->Forward(c.in);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], c.tolerance) << i;
  EXPECT_NEAR(out[2], c.out[2], c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Epsg, PublishedTransformation,
                         testing::Values(
                             // Geographic/geocentric conversions (EPSG method 9602), WGS 84.
                             PublishedCase{"GeographicToGeocentric",
                                           "EPSG:4979",
                                           "EPSG:4978",
                                           {Degrees(2, 7, 46.380), Degrees(53, 48, 33.820), 73.0},
                                           {3771793.968, 140253.342, 5124304.349},
                                           0.0005}),
                         [](const testing::TestParamInfo<PublishedCase>& p) { return std::string(p.param.name); });

struct ZoneCase {
  const char* name;
  const char* epsg;  // the CGCS2000 Gauss-Krüger system of the zone
  GaussKrugerZone zone;
};

class GaussKrugerZones : public testing::TestWithParam<ZoneCase> {};

// Varo's definition of a zone (central meridian, false easting, prefix)
// gives what EPSG's definition of the same zone gives, to 0.1 mm, for
// points across the zone; and back again to the earth-centred point.
TEST_P(GaussKrugerZones, AgreeWithTheEpsgSystemToATenthOfAMillimetre) {
  const ZoneCase& c = GetParam();
  std::string error;
  const auto epsg = CoordinateOperation::BetweenSystems(kCgcs2000Geocentric, c.epsg, error);
  ASSERT_TRUE(epsg) << error;
  const auto ours = CoordinateOperation::FromDefinition(GaussKrugerDefinition(c.zone), error);
  ASSERT_TRUE(ours) << error;
  const auto geographic = CoordinateOperation::BetweenSystems(kCgcs2000Geographic3D, kCgcs2000Geocentric, error);
  ASSERT_TRUE(geographic) << error;
  const double halfWidth = c.zone.zoneWidthDegrees / 2.0;
  for (const double latitude : {18.5, 30.5, 45.25})
    for (const double offset : {-halfWidth, -0.4, 0.0, 0.7, halfWidth}) {
      const std::array<double, 3> xyz = geographic->Forward({c.zone.centralMeridianDegrees + offset, latitude, 120.0});
      const std::array<double, 3> expected = epsg->Forward(xyz);
      const std::array<double, 3> grid = ours->Forward(xyz);
      EXPECT_NEAR(grid[0], expected[0], 1e-4) << latitude << " " << offset;
      EXPECT_NEAR(grid[1], expected[1], 1e-4) << latitude << " " << offset;
      const std::array<double, 3> back = ours->Inverse(grid);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], xyz[i], 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Cgcs2000, GaussKrugerZones,
                         testing::Values(ZoneCase{"ThreeDegreeZone39WithPrefix", "EPSG:4527", {117.0, 3, true, true}},
                                         ZoneCase{
                                             "ThreeDegreeCentralMeridian117", "EPSG:4548", {117.0, 3, true, false}},
                                         ZoneCase{"SixDegreeZone20WithPrefix", "EPSG:4498", {117.0, 6, true, true}},
                                         ZoneCase{"SixDegreeCentralMeridian117", "EPSG:4509", {117.0, 6, true, false}},
                                         ZoneCase{"ThreeDegreeZone38WithPrefix", "EPSG:4526", {114.0, 3, true, true}}),
                         [](const testing::TestParamInfo<ZoneCase>& p) { return std::string(p.param.name); });

TEST(GaussKrugerZone, NumbersItsZoneByWidth) {
  EXPECT_EQ((GaussKrugerZone{117.0, 3, true, true}.Number()), 39);
  EXPECT_EQ((GaussKrugerZone{117.0, 6, true, true}.Number()), 20);
  EXPECT_EQ((GaussKrugerZone{114.5, 3, true, true}.Number()), 0);
}

TEST(CoordinateOperation, ASystemPROJDoesNotKnowIsRefusedInWords) {
  std::string error;
  EXPECT_FALSE(CoordinateOperation::BetweenSystems("EPSG:4479", "EPSG:999999", error));
  EXPECT_FALSE(error.empty());
}

// Without the false easting the central meridian has easting 0.
TEST(GaussKrugerZone, WithoutTheFalseEastingTheCentralMeridianIsZero) {
  std::string error;
  const auto grid = CoordinateOperation::FromDefinition(GaussKrugerDefinition({117.0, 3, false, false}), error);
  const auto geographic = CoordinateOperation::BetweenSystems(kCgcs2000Geographic3D, kCgcs2000Geocentric, error);
  ASSERT_TRUE(grid && geographic) << error;
  EXPECT_NEAR(grid->Forward(geographic->Forward({117.0, 30.0, 0.0}))[0], 0.0, 1e-6);
}

}  // namespace
}  // namespace varo
