// SPDX-License-Identifier: Apache-2.0
// Estimates swamped past the range of a double are named, each once, in
// the result's order; finite ones are not.
#include "adjust/finite_results.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace varo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FiniteResults, NamesEveryEstimateWithAValueThatIsNotFinite) {
  PlanarResult planar;
  const auto point = [&](const char* name) -> PlanarEstimate& {
    planar.points.push_back({.name = name, .x = 1.0, .y = 2.0, .mp = 0.01, .ellipseE = 0.01, .ellipseF = 0.005});
    return planar.points.back();
  };
  point("A");
  point("B").ellipseAzimuth = kNaN;
  point("C").x = kInf;
  point("D").mp = kNaN;
  point("D2").y = -kInf;
  EXPECT_EQ(PointsWithoutFinitePlanarResults(planar), (std::vector<std::string>{"B", "C", "D", "D2"}));

  LevellingResult levelling;
  levelling.heights = {{.name = "H1", .h = 10.0, .mh = 0.001},
                       {.name = "H2", .h = kNaN, .mh = 0.001},
                       {.name = "H3", .h = 10.0, .mh = kInf}};
  EXPECT_EQ(PointsWithoutFiniteHeights(levelling), (std::vector<std::string>{"H2", "H3"}));
}

}  // namespace
}  // namespace varo
