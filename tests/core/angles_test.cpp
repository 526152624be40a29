// SPDX-License-Identifier: Apache-2.0
#include "core/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varo {
namespace {

// Checks the angle helpers, from packed degree-minute-second readings through azimuths and signed
// differences to printed text. Expected radians come from Dms, which sums separate fields and so
// does not repeat the digit splitting under test. Most tests loop over a table of cases, with
// SCOPED_TRACE naming the row that failed. They share no state and can run in any order.
double Dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * kRadiansPerDegree; }

// The reading packs its fields as D.MMSS, with further digits a fraction of a second: 12.30451 is
// 12°30'45.1".
struct DmsCase {
  double reading;
  double degrees, minutes, seconds;
};

TEST(DmsToRadians, ReadsWholeAndFractionalSeconds) {
  const DmsCase cases[] = {
      {90.0, 90, 0, 0},        {123.4530, 123, 45, 30}, {45.3025, 45, 30, 25},
      {45.302599, 45, 30, 25.99},  // fraction of a second kept
      {10.0010, 10, 0, 10},    {1.0001, 1, 0, 1},       {185.2214, 185, 22, 14},
      {0.0001, 0, 0, 1},       {359.5959, 359, 59, 59}, {12.30451, 12, 30, 45.1},
      {0.0, 0, 0, 0},
  };
  for (const DmsCase& c : cases) {
    SCOPED_TRACE(c.reading);
    // Near 359.5959, about 6.28 rad, neighbouring doubles lie 8.9e-16 apart, so this tolerance
    // allows a single step of rounding there.
    EXPECT_NEAR(DmsToRadians(c.reading), Dms(c.degrees, c.minutes, c.seconds), 1e-15);
  }
  EXPECT_EQ(DmsToRadians(90.0), 1.5707963267948966);
}

TEST(DmsToRadians, NegativeReadingsAreSymmetric) {
  // Exact equality requires the sign to be split off first: flooring -12.3045 directly would give
  // -13 degrees.
  EXPECT_EQ(DmsToRadians(-12.3045), -DmsToRadians(12.3045));
  EXPECT_NEAR(DmsToRadians(-12.3045), -Dms(12, 30, 45), 1e-15);
}

TEST(DmsToRadians, NonFiniteReadingStaysNonFinite) {
  EXPECT_FALSE(std::isfinite(DmsToRadians(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(DmsToRadians(std::nan(""))));
}

// Each field is judged by itself: 44.99001 fails on 99 minutes, 10.5960 on 60 seconds, while
// 10.5959 is the last whole second accepted.
TEST(DmsFieldsInRange, MinutesAndSecondsBelowSixty) {
  struct Case {
    double reading;
    bool inRange;
  } const cases[] = {
      {44.99001, false}, {10.5960, false}, {10.6000, false}, {-10.6000, false},
      {10.5959, true},   {359.5959, true}, {10.0010, true},  {45.302599, true}, {0.0, true}, {-12.3045, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    EXPECT_EQ(DmsFieldsInRange(c.reading), c.inRange);
  }
}

// Angles run from +x towards +y within one turn, so (0, 1) gives π/2 and (1, -1) gives 7π/4 rather
// than -π/4.
TEST(Azimuth, Quadrants) {
  struct Case {
    double x2, y2, expected;
  } const cases[] = {
      {1, 0, 0.0}, {0, 1, kHalfPi}, {-1, 0, kPi}, {0, -1, kThreeHalfPi}, {1, -1, 7 * kPi / 4},
      {1, 1, kPi / 4}, {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
      {0, 0, kThreeHalfPi},  // coincident points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
    EXPECT_NEAR(Azimuth(0, 0, c.x2, c.y2), c.expected, 1e-15);
  }
}

TEST(Azimuth, DxOfExactly1e7IsNotVertical) {
  // atan(1e7) is about 1e-7 short of π/2, far beyond the tolerance, so this fails if the vertical
  // branch takes the limit itself.
  EXPECT_NEAR(Azimuth(0, 0, 1e-7, 1), std::atan(1 / 1e-7), 1e-15);
  EXPECT_EQ(Azimuth(0, 0, 0.99e-7, 1), kHalfPi);
  EXPECT_EQ(Azimuth(0, 0, -0.99e-7, -1), kThreeHalfPi);
}

// Without fullCircle the angle is reduced to a half turn: -0.5 rad prints as 331°21'8" or
// 151°21'8". Rounding can reach the end of the range, so 179°59'59.8" must wrap to 0, not print
// 180.
TEST(FormatDms, DegreesMinutesSeconds) {
  struct Case {
    double angle;
    bool fullCircle;
    const char* text;
  } const cases[] = {
      {0.0, true, "0°0'0\""},
      {kPi, true, "180°0'0\""},
      {kPi, false, "0°0'0\""},
      {1.0, true, "57°17'45\""},
      {-0.5, true, "331°21'8\""},
      {-0.5, false, "151°21'8\""},
      {-30 * kRadiansPerDegree, false, "150°0'0\""},
      {30 * kRadiansPerDegree, false, "30°0'0\""},
      // Rounded seconds carry into minutes and degrees.
      {Dms(10, 59, 59.7), true, "11°0'0\""},
      {Dms(10, 20, 59.6), true, "10°21'0\""},
      {kTwoPi - 0.2 / 206265.0, true, "0°0'0\""},
      {Dms(179, 59, 59.8), false, "0°0'0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatDms(c.angle, c.fullCircle), c.text);
  }
}

// Differences lie in (-π, π]: 5″ minus 359°59'55″ is -359°59'50″, and adding a turn gives 10″.
TEST(AngleDifference, TakesTheShortWayRound) {
  const double second = kRadiansPerDegree / 3600.0;
  struct Case {
    double to, from, expected;
  } const cases[] = {
      {5 * second, kTwoPi - 5 * second, 10 * second},   // across north, clockwise
      {kTwoPi - 5 * second, 5 * second, -10 * second},  // across north, anticlockwise
      {1.0, 0.25, 0.75},
      {0.25, 1.0, -0.75},
      {kPi, 0.0, kPi},  // half a turn is +180°, never −180°
      {0.0, kPi, kPi},
      {kTwoPi + 0.1, 0.0, 0.1},  // a stored known azimuth is a turn up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to << " - " << c.from);
    EXPECT_NEAR(AngleDifference(c.to, c.from), c.expected, 1e-12);
  }
}

// Rounding works on the magnitude for both signs, and -0.4 must print without a minus sign.
TEST(FormatWholeSeconds, RoundsHalfAwayFromZero) {
  const double second = kRadiansPerDegree / 3600.0;
  struct Case {
    double seconds;
    const char* text;
  } const cases[] = {
      {-12.7, "-13″"}, {-12.0, "-12″"}, {12.7, "13″"}, {12.51, "13″"}, {-12.51, "-13″"},
      {-0.4, "0″"},    {0.4, "0″"},     {0.0, "0″"},   {-1.6, "-2″"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FormatWholeSeconds(c.seconds * second), c.text);
  }
  EXPECT_EQ(FormatWholeSeconds(std::nan("")), "nan″");
}

TEST(FormatDms, NonFiniteAngleIsShownAsSuch) {
  EXPECT_EQ(FormatDms(std::nan(""), false), "nan");
  EXPECT_EQ(FormatDms(std::numeric_limits<double>::infinity(), true), "inf");
}

}  // namespace
}  // namespace varo
