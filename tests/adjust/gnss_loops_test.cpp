// SPDX-License-Identifier: Apache-2.0
#include "adjust/gnss_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "bench/gnss_generator.h"
#include "input/baseline_reader.h"

namespace varo {
namespace {

constexpr GnssPrecision kTenMillimetres{.grade = GnssGrade::kGiven, .constantMm = 10.0, .ppm = 0.0};

struct TriangleCase {
  const char* name;
  double misclosureZmm;
  bool exceeded;
};

class SynchronousTriangle : public testing::TestWithParam<TriangleCase> {};

// A→B, B→C and A→C of one session: the loop A→C→B→A closes by
// AC − BC − AB. With σ = 10 mm a synchronous loop of three may miss by
// √3/5·σ = 3.46 mm in a component and √9/5·σ = 6 mm in all.
TEST_P(SynchronousTriangle, ClosesByTheSumOfItsVectors) {
  const TriangleCase& c = GetParam();
  CNetwork network;
  const std::string z = std::to_string(c.misclosureZmm / 1000.0);
  ReadBaselineText(network,
                   "A,B,1000,0,0,1e-6,0,0,1e-6,0,1e-6,S1\n"
                   "B,C,0,1000,0,1e-6,0,0,1e-6,0,1e-6,S1\n"
                   "A,C,1000,1000," +
                       z + ",1e-6,0,0,1e-6,0,1e-6,S1\n");
  const GnssBaselineChecks checks = CheckBaselines(network, kTenMillimetres);
  ASSERT_EQ(checks.loops.size(), 1u);
  const GnssLoopClosure& loop = checks.loops[0];
  EXPECT_TRUE(loop.synchronous);
  EXPECT_EQ(loop.session, "S1");
  EXPECT_EQ(loop.points, (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(loop.baselines, (std::vector<ObservationId>{3, 2, 1}));
  EXPECT_NEAR(loop.misclosureMm[0], 0.0, 1e-9);
  EXPECT_NEAR(loop.misclosureMm[1], 0.0, 1e-9);
  EXPECT_NEAR(loop.misclosureMm[2], c.misclosureZmm, 1e-6);
  EXPECT_NEAR(loop.totalMm, c.misclosureZmm, 1e-6);
  EXPECT_NEAR(loop.lengthMetres, 2000.0 + 1000.0 * std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(loop.componentToleranceMm, std::sqrt(3.0) / 5.0 * 10.0, 1e-12);
  EXPECT_NEAR(loop.totalToleranceMm, 3.0 / 5.0 * 10.0, 1e-12);
  EXPECT_EQ(loop.exceeded, c.exceeded);
  EXPECT_TRUE(checks.repeated.empty());
}

INSTANTIATE_TEST_SUITE_P(Misclosures, SynchronousTriangle,
                         testing::Values(TriangleCase{"Within", 3.0, false}, TriangleCase{"ComponentOver", 4.0, true},
                                         TriangleCase{"Closed", 0.0, false}),
                         [](const testing::TestParamInfo<TriangleCase>& p) { return std::string(p.param.name); });

// Baselines of two sessions around a square: an asynchronous loop of four,
// walked against the baselines entered the other way; the tolerances are
// 2√n·σ and 2√(3n)·σ. A baseline observed again (here reversed) is a
// repeated baseline, compared by its length: 2√2·σ.
TEST(CheckBaselines, AnAsynchronousLoopAndARepeatedBaseline) {
  CNetwork network;
  ReadBaselineText(network,
                   "P1,P2,1000,0,0,1e-6,0,0,1e-6,0,1e-6,S1\n"
                   "P2,P3,0,1000,0,1e-6,0,0,1e-6,0,1e-6,S1\n"
                   "P4,P3,1000,0,0.012,1e-6,0,0,1e-6,0,1e-6,S2\n"
                   "P1,P4,0,1000,0,1e-6,0,0,1e-6,0,1e-6,S2\n"
                   "P2,P1,-1000.030,0,0,1e-6,0,0,1e-6,0,1e-6,S2\n");
  const GnssBaselineChecks checks = CheckBaselines(network, kTenMillimetres);
  ASSERT_EQ(checks.loops.size(), 1u);
  const GnssLoopClosure& loop = checks.loops[0];
  EXPECT_FALSE(loop.synchronous);
  EXPECT_EQ(loop.baselines.size(), 4u);
  // P1→P4 closes it: P1→P4→P3→P2→P1 gives P14 + P43 − P23 − P12 = (0, 0, 12 mm).
  EXPECT_EQ(loop.points, (std::vector<std::string>{"P1", "P4", "P3", "P2"}));
  EXPECT_NEAR(loop.misclosureMm[2], 12.0, 1e-6);
  EXPECT_NEAR(loop.componentToleranceMm, 2.0 * 2.0 * 10.0, 1e-12);
  EXPECT_FALSE(loop.exceeded);
  ASSERT_EQ(checks.repeated.size(), 1u);
  const GnssRepeatedBaseline& r = checks.repeated[0];
  EXPECT_EQ(r.from + r.to, "P1P2");
  EXPECT_EQ(r.firstSession + r.secondSession, "S1S2");
  EXPECT_NEAR(r.differenceMm, 30.0, 1e-6);
  EXPECT_NEAR(r.toleranceMm, 2.0 * std::sqrt(2.0) * 10.0, 1e-12);
  EXPECT_TRUE(r.exceeded);
}

// The grade's σ = √(a² + (b·d)²): D级 (a 10 mm, b 10 mm/km) at 3 km.
TEST(GnssPrecision, IsTheGradesConstantAndProportionalPartTogether) {
  EXPECT_NEAR(GnssPrecision{.grade = GnssGrade::kD}.SigmaMm(3.0), std::sqrt(100.0 + 900.0), 1e-12);
  EXPECT_NEAR((GnssPrecision{.grade = GnssGrade::kGiven, .constantMm = 3.0, .ppm = 4.0}.SigmaMm(1.0)), 5.0, 1e-12);
  EXPECT_STREQ(GnssGradeName(GnssGrade::kCitySecond), "二等");
}

// A generated campaign whose sessions share their receivers' errors, as
// real sessions do: as many loops and repeated baselines as baselines −
// points + 1, each synchronous loop a triangle of one session; nothing
// exceeds the tolerances of D级, and a 30 cm error in one baseline makes
// loops or its repeated difference exceed, every one of them through it.
TEST(CheckBaselines, AGeneratedCampaign) {
  struct Planted {
    double metres;
    int baseline;  // 0-based in the file's order: id baseline + 1
  };
  for (const Planted planted : {Planted{0.0, 0}, Planted{0.3, 77}, Planted{0.3, 10}}) {
    const bench::GeneratedGnssNetwork generated = bench::GenerateGnssNetwork({.points = 150,
                                                                              .seed = 61,
                                                                              .sessionCorrelated = true,
                                                                              .plantedErrorMetres = planted.metres,
                                                                              .plantedBaseline = planted.baseline});
    CNetwork network;
    ReadBaselineText(network, generated.text);
    const GnssBaselineChecks checks = CheckBaselines(network, {.grade = GnssGrade::kD});
    std::set<std::pair<std::string, std::string>> pairs;
    for (const bench::GnssBaselineTruth& b : generated.baselines) pairs.insert(std::minmax(b.from, b.to));
    EXPECT_LT(pairs.size(), generated.baselines.size());  // the rows and the columns meet again
    EXPECT_EQ(checks.loops.size() + checks.repeated.size(), generated.baselines.size() - network.StationCount() + 1);
    EXPECT_EQ(checks.repeated.size(), generated.baselines.size() - pairs.size());
    const ObservationId plantedId = static_cast<ObservationId>(planted.baseline) + 1;
    int synchronous = 0, exceeded = 0;
    for (const GnssLoopClosure& loop : checks.loops) {
      if (loop.synchronous) {
        ++synchronous;
        EXPECT_EQ(loop.baselines.size(), 3u);
      }
      if (loop.exceeded) {
        ++exceeded;
        EXPECT_NE(std::find(loop.baselines.begin(), loop.baselines.end(), plantedId), loop.baselines.end());
      }
    }
    for (const GnssRepeatedBaseline& r : checks.repeated) {
      if (!r.exceeded) continue;
      ++exceeded;
      EXPECT_TRUE(r.first == plantedId || r.second == plantedId);
    }
    EXPECT_GT(synchronous, 0);
    EXPECT_EQ(exceeded > 0, planted.metres > 0) << planted.baseline;
  }
}

}  // namespace
}  // namespace varo
