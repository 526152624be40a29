// SPDX-License-Identifier: Apache-2.0
// Adjustments of one network's shape in a row (data snooping's rounds)
// sharing the sparse solver's order and symbolic analysis.
#include "adjust/kept_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/steps.h"
#include "bench/network_generator.h"
#include "core/network.h"
#include "support/test_support.h"

namespace varo {
namespace {

#ifdef VARO_SANITIZE
constexpr int kPoints = 150;
#else
constexpr int kPoints = 600;
#endif

void ReadAndApproximate(CNetwork& network, std::uint64_t seed) {
  test::RecordingSink messages;
  ReadObservations(network, ObservationKind::kPlanar, bench::GeneratePlanarFile({.points = kPoints, .seed = seed}),
                   messages, "net.txt");
  ASSERT_TRUE(ApproximateCoordinates(network, messages).Done());
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every estimate and every check, to the bit or within a relative tolerance
// (0: to the bit).
void ExpectSameResults(const PlanarResult& a, const PlanarResult& b, double tolerance) {
  auto expect = [tolerance](double x, double y, const std::string& what) {
    if (tolerance == 0.0) {
      EXPECT_TRUE(SameBits(x, y)) << what << ": " << x << " against " << y;
    } else {
      EXPECT_NEAR(x, y, tolerance * std::max(std::fabs(y), 1.0)) << what;
    }
  };
  expect(a.summary.m0, b.summary.m0, "m0");
  EXPECT_EQ(a.summary.iterations, b.summary.iterations);
  ASSERT_EQ(a.points.size(), b.points.size());
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    expect(a.points[i].x, b.points[i].x, a.points[i].name + " x");
    expect(a.points[i].y, b.points[i].y, a.points[i].name + " y");
    expect(a.points[i].mp, b.points[i].mp, a.points[i].name + " MP");
  }
  ASSERT_EQ(a.checks.observations.size(), b.checks.observations.size());
  for (std::size_t i = 0; i < a.checks.observations.size(); ++i) {
    expect(a.checks.observations[i].residual, b.checks.observations[i].residual, "residual");
    expect(a.checks.observations[i].cofactor, b.checks.observations[i].cofactor, "q_vv");
  }
}

// Leaves out the distance of a line whose direction is read from both
// ends, at both ends: every element of N stays. False when there is none.
bool LeaveOutADistance(CNetwork& network) {
  for (CStation& s : network.Stations()) {
    for (CObservation& o : s.directions) {
      CObservation* back = o.target->directions.Find(&s);
      if (o.distance > 0 && !o.noDirection && back != nullptr && !back->noDirection) {
        o.distance = 0.0;
        back->distance = 0.0;
        return true;
      }
    }
  }
  return false;
}

TEST(KeptAnalysis, TheSameShapeTakesItAndSolvesToTheBit) {
  CNetwork network;
  ReadAndApproximate(network, 31);
  test::RecordingSink messages;
  KeptAnalysis kept;
  const Adjustment<PlanarResult> first =
      AdjustPlanarKeeping(network, messages, {}, SolverPath::kSparse, NoFeedback(), kept);
  ASSERT_TRUE(first.outcome.Done());
  EXPECT_EQ(kept.taken, 0);
  ASSERT_TRUE(kept.solver.has_value());
  ExpectSameResults(*first.result, *AdjustPlanar(network, messages, {}, SolverPath::kSparse).result, 0.0);

  CNetwork without = network.Clone();
  ASSERT_TRUE(LeaveOutADistance(without));
  const Adjustment<PlanarResult> second =
      AdjustPlanarKeeping(without, messages, {}, SolverPath::kSparse, NoFeedback(), kept);
  ASSERT_TRUE(second.outcome.Done());
  EXPECT_EQ(kept.taken, 1);
  EXPECT_EQ(second.result->checks.observations.size() + 1, first.result->checks.observations.size());
  ExpectSameResults(*second.result, *AdjustPlanar(without, messages, {}, SolverPath::kSparse).result, 0.0);
  EXPECT_TRUE(messages.messages.empty());
}

// A direction left out takes the elements between its set's orientation
// and its target out of N: the kept pattern holds them as zeros, the same
// equations, so the results are those of a fresh analysis but for rounding.
TEST(KeptAnalysis, AFewerElementsPatternTakesTheKeptOneAndAgrees) {
  CNetwork network;
  ReadAndApproximate(network, 32);
  test::RecordingSink messages;
  KeptAnalysis kept;
  ASSERT_TRUE(AdjustPlanarKeeping(network, messages, {}, SolverPath::kSparse, NoFeedback(), kept).outcome.Done());
  CNetwork without = network.Clone();
  int switchedOff = 0;
  for (CStation& s : without.Stations()) {
    if (s.directions.size() < 4 || (s.index % 7) != 0) continue;
    s.directions[1].noDirection = true;
    ++switchedOff;
  }
  ASSERT_GT(switchedOff, 10);
  const Adjustment<PlanarResult> kepts =
      AdjustPlanarKeeping(without, messages, {}, SolverPath::kSparse, NoFeedback(), kept);
  ASSERT_TRUE(kepts.outcome.Done());
  EXPECT_EQ(kept.taken, 1);
  ExpectSameResults(*kepts.result, *AdjustPlanar(without, messages, {}, SolverPath::kSparse).result, 1e-9);
}

// Other approximate coordinates: another order may suit them; analysed
// afresh, to the bit what an adjustment without a kept analysis gives.
TEST(KeptAnalysis, OtherCoordinatesAnalyseAfresh) {
  CNetwork network, other;
  ReadAndApproximate(network, 33);
  ReadAndApproximate(other, 34);
  test::RecordingSink messages;
  KeptAnalysis kept;
  ASSERT_TRUE(AdjustPlanarKeeping(network, messages, {}, SolverPath::kSparse, NoFeedback(), kept).outcome.Done());
  const Adjustment<PlanarResult> again =
      AdjustPlanarKeeping(other, messages, {}, SolverPath::kSparse, NoFeedback(), kept);
  ASSERT_TRUE(again.outcome.Done());
  EXPECT_EQ(kept.taken, 0);
  ExpectSameResults(*again.result, *AdjustPlanar(other, messages, {}, SolverPath::kSparse).result, 0.0);
  // And keeps its own for the next.
  ASSERT_TRUE(AdjustPlanarKeeping(other, messages, {}, SolverPath::kSparse, NoFeedback(), kept).outcome.Done());
  EXPECT_EQ(kept.taken, 1);
}

}  // namespace
}  // namespace varo
