// SPDX-License-Identifier: Apache-2.0
// Adjustments that are told to stop: cancelled before they start, or from
// their own progress report after the first solution, as a user who presses
// 取消 while they run. They end with kCancelled, having done less than a run
// to the end does, and leave no result that looks like one.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "adjust/adjust_network.h"
#include "adjust/approx_coordinates.h"
#include "adjust/approx_heights.h"
#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "bench/network_generator.h"
#include "input/levelling_reader.h"
#include "input/planar_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

// A generated planar network with approximate coordinates, as the
// approximation step leaves it.
CNetwork ApproximatedPlanarNetwork(int points) {
  bench::PlanarNetworkSpec spec;
  spec.points = points;
  spec.seed = 5;
  CNetwork network;
  ReadPlanarText(network, bench::GeneratePlanarFile(spec));
  test::RecordingSink messages;
  ComputeApproxCoordinates(network);
  TransformToKnownFrame(network, messages);
  RestoreKnownCoordinates(network);
  return network;
}

bool NoUnknownStationHasAResult(const AdjustedNetwork& adjusted) {
  for (const CStation& s : adjusted.Network().Stations())
    if (!s.isKnownXY && s.hasApproxXY && (std::isfinite(adjusted.X(s)) || std::isfinite(adjusted.Mp(s)))) return false;
  return true;
}

struct PlanarCase {
  const char* name;
  int points;
  SolverPath path;
  int cancelAtReport;  // 0: before the adjustment starts
};

void PrintTo(const PlanarCase& c, std::ostream* out) { *out << c.name; }

class CancelledPlanarAdjustment : public testing::TestWithParam<PlanarCase> {};

TEST_P(CancelledPlanarAdjustment, StopsBeforeItsIterationsAreDone) {
  const PlanarCase& c = GetParam();
  const CNetwork approximated = ApproximatedPlanarNetwork(c.points);

  CNetwork whole = approximated.Clone();
  test::RecordingSink messages;
  test::CancelAtReport never(-1);
  const auto finished = AdjustNetwork<PlanarSystem>(whole, messages, c.path, Settings{}, never.feedback);
  ASSERT_TRUE(finished.system->SolveOutcome()->Done());
  const int iterations = finished.result->summary.iterations;
  ASSERT_GE(iterations, 2);
  EXPECT_EQ(never.reports, iterations);  // one report per solution
  EXPECT_EQ(never.last.count, iterations);
  // The checks that follow the adjustment in the window's step stop too.
  EXPECT_FALSE(finished.system->CheckObservations().observations.empty());
  test::CancelAtReport cancelledChecks(0);
  EXPECT_TRUE(finished.system->CheckObservations(Settings{}, cancelledChecks.feedback).observations.empty());

  CNetwork network = approximated.Clone();
  test::CancelAtReport cancel(c.cancelAtReport);
  const auto stopped = AdjustNetwork<PlanarSystem>(network, messages, c.path, Settings{}, cancel.feedback);
  EXPECT_EQ(stopped.system->SolveOutcome()->ending, Ending::kCancelled);
  EXPECT_EQ(stopped.result->summary.iterations, c.cancelAtReport);
  EXPECT_LT(stopped.result->summary.iterations, iterations);
  EXPECT_EQ(cancel.reports, c.cancelAtReport);
  EXPECT_TRUE(NoUnknownStationHasAResult(stopped.adjusted));
  EXPECT_TRUE(std::isnan(stopped.result->summary.m0));
}

// The sanitizers slow everything several times over: a smaller large network there.
#ifdef VARO_SANITIZE
constexpr int kLargePoints = 1000;
#else
constexpr int kLargePoints = 4000;
#endif

INSTANTIATE_TEST_SUITE_P(Cases, CancelledPlanarAdjustment,
                         testing::Values(PlanarCase{"PackedBeforeItStarts", 150, SolverPath::kPacked, 0},
                                         PlanarCase{"PackedAfterTheFirstSolution", 150, SolverPath::kPacked, 1},
                                         PlanarCase{"SparseBeforeItStarts", 150, SolverPath::kSparse, 0},
                                         PlanarCase{"SparseAfterTheFirstSolution", 150, SolverPath::kSparse, 1},
                                         PlanarCase{"LargeSparseAfterTheFirstSolution", kLargePoints,
                                                    SolverPath::kSparse, 1}),
                         [](const testing::TestParamInfo<PlanarCase>& c) { return std::string(c.param.name); });

struct LevellingCase {
  const char* name;
  SolverPath path;
  int cancelAtReport;
};

void PrintTo(const LevellingCase& c, std::ostream* out) { *out << c.name; }

class CancelledLevellingAdjustment : public testing::TestWithParam<LevellingCase> {};

// One solution, reported once: a cancel before it or from its report leaves
// no height and no mh of an unknown benchmark.
TEST_P(CancelledLevellingAdjustment, LeavesNoHeights) {
  const LevellingCase& c = GetParam();
  bench::LevellingNetworkSpec spec;
  spec.benchmarks = 400;
  CNetwork network;
  test::RecordingSink messages;
  ReadLevellingText(network, bench::GenerateLevellingFile(spec));
  ComputeApproxHeights(network, messages);
  test::CancelAtReport cancel(c.cancelAtReport);
  const auto stopped = AdjustNetwork<LevellingSystem>(network, messages, c.path, Settings{}, cancel.feedback);
  EXPECT_EQ(stopped.system->SolveOutcome()->ending, Ending::kCancelled);
  EXPECT_EQ(cancel.reports, c.cancelAtReport);
  int unknown = 0;
  for (const CStation& s : network.Stations()) {
    if (s.isKnownH || !s.hasApproxH) continue;
    ++unknown;
    EXPECT_TRUE(std::isnan(stopped.adjusted.H(s)) && std::isnan(stopped.adjusted.Mh(s))) << s.name;
  }
  EXPECT_GT(unknown, 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelledLevellingAdjustment,
                         testing::Values(LevellingCase{"PackedBeforeItStarts", SolverPath::kPacked, 0},
                                         LevellingCase{"PackedAtItsReport", SolverPath::kPacked, 1},
                                         LevellingCase{"SparseBeforeItStarts", SolverPath::kSparse, 0},
                                         LevellingCase{"SparseAtItsReport", SolverPath::kSparse, 1}),
                         [](const testing::TestParamInfo<LevellingCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace varo
