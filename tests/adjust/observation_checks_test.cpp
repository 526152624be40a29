// SPDX-License-Identifier: Apache-2.0
// The checks of each observation after an adjustment, against what least
// squares guarantees whatever the network (Σr is the redundancy, the two
// solver paths agree) and against generated networks with known blunders.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adjust/adjust_network.h"
#include "adjust/approx_coordinates.h"
#include "adjust/approx_heights.h"
#include "adjust/levelling_misclosures.h"
#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "bench/network_generator.h"
#include "input/levelling_reader.h"
#include "input/planar_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

#ifdef VARO_SANITIZE
constexpr int kGeneratedPoints = 120;
#else
constexpr int kGeneratedPoints = 300;
#endif

struct Planar {
  CNetwork network;
  test::RecordingSink messages;
  std::shared_ptr<PlanarSystem> system;
  std::optional<AdjustedNetwork> adjusted;
};

void ApproximateAndAdjust(Planar& run, SolverPath path) {
  ComputeApproxCoordinates(run.network);
  TransformToKnownFrame(run.network, run.messages);
  RestoreKnownCoordinates(run.network);
  auto adjustment = AdjustNetwork<PlanarSystem>(run.network, run.messages, path);
  run.system = std::move(adjustment.system);
  run.adjusted.emplace(std::move(adjustment.adjusted));
}

std::unique_ptr<Planar> AdjustPlanarText(const std::string& text, SolverPath path) {
  auto run = std::make_unique<Planar>();
  ReadPlanarText(run->network, text);
  ApproximateAndAdjust(*run, path);
  return run;
}

// The observation whose check names that station, target and kind.
const ObservationCheck& Find(const ObservationChecks& checks, const std::string& from, const std::string& to,
                             CheckedKind kind) {
  const auto at = std::find_if(checks.observations.begin(), checks.observations.end(), [&](const ObservationCheck& c) {
    return c.kind == kind && c.station == from && c.target == to;
  });
  if (at == checks.observations.end()) throw std::runtime_error("no check of " + from + " → " + to);
  return *at;
}

TEST(ObservationChecks, PackedAndSparsePathsAgreeAndTheRedundancyNumbersSumToTheRedundancy) {
  Planar packed, sparse;
  ASSERT_TRUE(ReadPlanarFile(packed.network, test::ExamplePath("导线网.txt"), packed.messages).Done());
  ASSERT_TRUE(ReadPlanarFile(sparse.network, test::ExamplePath("导线网.txt"), sparse.messages).Done());
  ApproximateAndAdjust(packed, SolverPath::kPacked);
  ApproximateAndAdjust(sparse, SolverPath::kSparse);
  ASSERT_FALSE(packed.system->IsSparse());
  ASSERT_TRUE(sparse.system->IsSparse());

  const ObservationChecks a = packed.system->CheckObservations();
  const ObservationChecks b = sparse.system->CheckObservations();
  ASSERT_GT(a.redundancy, 0);
  EXPECT_NEAR(a.redundancySum, a.redundancy, 1e-9 * a.observations.size());
  EXPECT_NEAR(b.redundancySum, b.redundancy, 1e-9 * b.observations.size());
  ASSERT_EQ(a.observations.size(), b.observations.size());
  for (std::size_t i = 0; i < a.observations.size(); ++i) {
    const ObservationCheck& p = a.observations[i];
    const ObservationCheck& s = b.observations[i];
    SCOPED_TRACE(p.station + " → " + p.target + " " + KindName(p.kind));
    EXPECT_EQ(p.kind, s.kind);
    EXPECT_NEAR(p.residual, s.residual, 1e-6);
    EXPECT_NEAR(p.redundancy, s.redundancy, 1e-9);
    EXPECT_NEAR(p.w, s.w, 1e-6);
    EXPECT_NEAR(p.mdb, s.mdb, 1e-6 * std::max(1.0, std::fabs(p.mdb)));
    EXPECT_NEAR(p.mdbShiftMm, s.mdbShiftMm, 1e-6 * std::max(1.0, p.mdbShiftMm));
    EXPECT_GE(p.redundancy, -1e-12);
    EXPECT_LE(p.redundancy, 1.0 + 1e-12);
  }
  // [pvv] of the residuals is the adjustment's own.
  double pvv = 0.0;
  for (const ObservationCheck& c : a.observations) pvv += c.weight * c.residual * c.residual;
  EXPECT_NEAR(std::sqrt(pvv / a.redundancy), a.m0, 1e-6 * a.m0);
}

// The stations shared among threads give the checks one thread gives, to
// the bit, in the same order (not-a-number where nothing controls one).
TEST(ObservationChecks, ThreadsChangeNoDigitNorTheOrder) {
  auto run = AdjustPlanarText(bench::GeneratePlanarFile({.points = kGeneratedPoints, .seed = 8}), SolverPath::kSparse);
  ASSERT_TRUE(run->system->IsSparse());
  const ObservationChecks one = run->system->CheckObservations({}, NoFeedback(), 1);
  ASSERT_GT(one.observations.size(), static_cast<std::size_t>(4 * kGeneratedPoints));
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const int threads : {2, 3, 7}) {
    SCOPED_TRACE(threads);
    const ObservationChecks more = run->system->CheckObservations({}, NoFeedback(), threads);
    ASSERT_EQ(more.observations.size(), one.observations.size());
    EXPECT_EQ(bits(more.redundancySum), bits(one.redundancySum));
    for (std::size_t i = 0; i < one.observations.size(); ++i) {
      const ObservationCheck& a = one.observations[i];
      const ObservationCheck& b = more.observations[i];
      ASSERT_EQ(b.station, a.station);
      ASSERT_EQ(b.target, a.target);
      ASSERT_EQ(b.kind, a.kind);
      for (const auto field : {&ObservationCheck::residual, &ObservationCheck::weight, &ObservationCheck::cofactor,
                               &ObservationCheck::redundancy, &ObservationCheck::w, &ObservationCheck::studentized,
                               &ObservationCheck::mdb, &ObservationCheck::shiftPerBias, &ObservationCheck::mdbShiftMm})
        ASSERT_EQ(bits(b.*field), bits(a.*field)) << a.station << " → " << a.target;
      ASSERT_EQ(b.flagged, a.flagged);
    }
  }
}

TEST(ObservationChecks, DistanceResidualsAreTheCorrectionsOfTheAdjustedLines) {
  auto run = AdjustPlanarText(bench::GeneratePlanarFile({.points = 40, .seed = 5}), SolverPath::kBySize);
  const ObservationChecks checks = run->system->CheckObservations();
  int distances = 0;
  for (const ObservationCheck& c : checks.observations) {
    if (c.kind != CheckedKind::kDistance) continue;
    const CStation& from = *run->network.FindStation(c.station);
    const CStation& to = *run->network.FindStation(c.target);
    const CObservation* o = from.directions.Find(&to);
    ASSERT_NE(o, nullptr);
    const AdjustedNetwork& shown = *run->adjusted;
    const double adjusted = std::hypot(shown.X(to) - shown.X(from), shown.Y(to) - shown.Y(from));
    EXPECT_NEAR(c.residual, (adjusted - o->distance) * 1000.0, 1e-6);
    ++distances;
  }
  EXPECT_GT(distances, 40);
}

// A point fixed by one direction and one distance: nothing controls either.
TEST(ObservationChecks, AnObservationNothingControlsIsMarkedUncontrolled) {
  const bench::GeneratedNetwork g = bench::GeneratePlanarNetwork({.points = 30, .seed = 3});
  // A spur point 100 m north of the first point, sighted and measured from
  // it alone, at the end of its set.
  const bench::TruePoint& from = g.truth.front();
  Planar run;
  ReadPlanarText(run.network, g.text + from.name + "\n" + from.name + ",L,0.0000\nSPUR,L,0.0000\nSPUR,S,100.0000\n");
  ApproximateAndAdjust(run, SolverPath::kSparse);
  const ObservationChecks checks = run.system->CheckObservations();
  for (const CheckedKind kind : {CheckedKind::kDirection, CheckedKind::kDistance}) {
    const ObservationCheck& spur = Find(checks, from.name, "SPUR", kind);
    EXPECT_TRUE(spur.uncontrolled);
    EXPECT_TRUE(std::isnan(spur.w));
    EXPECT_FALSE(spur.flagged);
  }
  EXPECT_NEAR(checks.redundancySum, checks.redundancy, 1e-6);
}

class GeneratedBlunders : public testing::TestWithParam<SolverPath> {};

// A distance 10 σ too long is the largest |w|. The global test of a
// network with a redundancy in the thousands cannot see one such error
// (it adds about w² ≈ 60 to a statistic of some 2,300 that may reach
// 2,460): at 25 σ it fails. Without the error the test passes and the
// flags are what chance gives.
TEST_P(GeneratedBlunders, TheWrongDistanceHasTheLargestW) {
  const bench::PlanarNetworkSpec spec{.points = kGeneratedPoints, .seed = 21};
  const std::string text = bench::GeneratePlanarFile(spec);

  auto clean = AdjustPlanarText(text, GetParam());
  const ObservationChecks cleanChecks = clean->system->CheckObservations();
  ASSERT_TRUE(cleanChecks.global.applicable);
  EXPECT_TRUE(cleanChecks.global.passed) << cleanChecks.global.statistic << " not in [" << cleanChecks.global.lower
                                         << ", " << cleanChecks.global.upper << "]";
  const auto flagged = std::count_if(cleanChecks.observations.begin(), cleanChecks.observations.end(),
                                     [](const ObservationCheck& c) { return c.flagged; });
  // α0 = 0.1 % each: a few in a thousand at the very most.
  EXPECT_LE(flagged, 1 + static_cast<long>(cleanChecks.observations.size() / 200));

  // The distance with the smallest MDB among the well controlled ones.
  const ObservationCheck* target = nullptr;
  for (const ObservationCheck& c : cleanChecks.observations)
    if (c.kind == CheckedKind::kDistance && c.redundancy > 0.5 && (!target || c.mdb < target->mdb)) target = &c;
  ASSERT_NE(target, nullptr);
  for (const double sigmas : {10.0, 25.0}) {
    SCOPED_TRACE(sigmas);
    auto wrong = std::make_unique<Planar>();
    ReadPlanarText(wrong->network, text);
    CObservation* o =
        wrong->network.FindStation(target->station)->directions.Find(wrong->network.FindStation(target->target));
    o->distance += sigmas * target->standardError / 1000.0;
    ApproximateAndAdjust(*wrong, GetParam());
    const ObservationChecks checks = wrong->system->CheckObservations();
    const ObservationCheck* largest = LargestFlagged(checks);
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->kind, CheckedKind::kDistance);
    EXPECT_EQ(largest->station, target->station);
    EXPECT_EQ(largest->target, target->target);
    EXPECT_GT(checks.global.statistic, cleanChecks.global.statistic);
    if (sigmas > 20) {
      EXPECT_GT(checks.global.statistic, checks.global.upper);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, GeneratedBlunders, testing::Values(SolverPath::kPacked, SolverPath::kSparse),
                         [](const testing::TestParamInfo<SolverPath>& path) {
                           return path.param == SolverPath::kPacked ? "Packed" : "Sparse";
                         });

// The global test's bounds are the χ² quantiles of the redundancy.
TEST(GlobalTest, BoundsAreTheChiSquaredQuantiles) {
  // Tabulated χ² quantiles at 2.5 % and 97.5 %.
  struct Case {
    int r;
    double lower, upper;
  };
  for (const Case c : {Case{1, 0.000982, 5.024}, Case{10, 3.247, 20.483}, Case{100, 74.222, 129.561}}) {
    const GlobalTest t = MakeGlobalTest(c.r, c.r);
    EXPECT_NEAR(t.lower, c.lower, 5e-4 * std::max(1.0, c.lower)) << c.r;
    EXPECT_NEAR(t.upper, c.upper, 5e-4 * c.upper) << c.r;
    EXPECT_TRUE(t.passed);
  }
  EXPECT_FALSE(MakeGlobalTest(1.0, 0).applicable);
  EXPECT_FALSE(MakeGlobalTest(200.0, 100).passed);
}

// The w-test's critical value and the MDB's non-centrality from the
// significance level and power, as Baarda's tables give them (Baarda 1968,
// "A testing procedure for use in geodetic networks": α0 = 0.1 %, β0 = 80 %
// give 3.29 and √17.07 = 4.13; α0 = 5 % gives 1.96 and 2.80).
TEST(TestThresholds, FollowTheSignificanceLevelAndPower) {
  struct Case {
    double significance, power, critical, nonCentrality;
  };
  for (const Case c : {Case{0.001, 0.80, 3.29, 4.13}, Case{0.05, 0.80, 1.96, 2.80}, Case{0.01, 0.90, 2.58, 3.86}}) {
    const TestThresholds t = ThresholdsOf({.significance = c.significance, .power = c.power});
    EXPECT_DOUBLE_EQ(t.criticalValue, c.critical) << c.significance;
    EXPECT_DOUBLE_EQ(t.nonCentrality, c.nonCentrality) << c.significance;
  }
  // The same residuals flagged against the level chosen: w = 2.5 passes at
  // 0.1 % and fails at 5 %; the MDB grows with the non-centrality.
  ObservationChecks checks;
  checks.sigma0 = checks.m0 = 1.0;
  checks.redundancy = 1;
  ObservationCheck c;
  c.residual = 2.5;
  c.standardError = c.weight = c.cofactor = 1.0;
  checks.observations.push_back(c);
  CompleteChecks(checks, Settings{});
  EXPECT_FALSE(checks.observations[0].flagged);
  EXPECT_NEAR(checks.observations[0].mdb, 4.13, 1e-12);
  CompleteChecks(checks, Settings{.significance = 0.05});
  EXPECT_TRUE(checks.observations[0].flagged);
  EXPECT_NEAR(checks.observations[0].mdb, 2.80, 1e-12);
  EXPECT_EQ(checks.thresholds.criticalValue, 1.96);
}

// m0 a fifth of σ0 over 50 observations fails the global test low: a
// residual of 2.5 σ0·√q_vv (w = 2.5) is 12.5 of m0 and is flagged by its
// studentized residual, unless the settings keep to w alone.
TEST(ObservationChecks, StudentizedResidualsAreTestedWhereM0IsTooSmall) {
  ObservationChecks checks;
  checks.sigma0 = 1.0;
  checks.m0 = 0.2;
  checks.redundancy = 50;
  ObservationCheck c;
  c.standardError = c.weight = 1.0;
  c.cofactor = 1.0;
  c.residual = 2.5;
  checks.observations.push_back(c);
  c.residual = 0.1;
  checks.observations.push_back(c);
  CompleteChecks(checks, Settings{});
  EXPECT_TRUE(checks.global.TooSmall());
  EXPECT_TRUE(checks.observations[0].flagged);
  EXPECT_TRUE(checks.observations[0].flaggedByM0);
  EXPECT_FALSE(checks.observations[1].flagged);  // 0.5 of m0
  CompleteChecks(checks, Settings{.studentizedWhereM0TooSmall = false});
  EXPECT_FALSE(checks.observations[0].flagged);
  EXPECT_FALSE(checks.observations[0].flaggedByM0);
}

TEST(LevellingChecks, RedundancyNumbersSumToTheRedundancyOnBothPaths) {
  for (const SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    CNetwork network;
    test::RecordingSink sink;
    ASSERT_TRUE(ReadLevellingFile(network, test::ExamplePath("水准网.txt"), sink).Done());
    ComputeApproxHeights(network, sink);
    const auto adjustment = AdjustNetwork<LevellingSystem>(network, sink, path);
    const ObservationChecks checks = adjustment.system->CheckObservations();
    ASSERT_GT(checks.redundancy, 0);
    EXPECT_NEAR(checks.redundancySum, checks.redundancy, 1e-9);
    for (const ObservationCheck& c : checks.observations) {
      const CStation& from = *network.FindStation(c.station);
      const CStation& to = *network.FindStation(c.target);
      const double adjusted = (adjustment.adjusted.H(to) - adjustment.adjusted.H(from)) * 1000.0;
      const CObservation* o = from.levellings.Find(&to);
      EXPECT_NEAR(c.residual, adjusted - o->direction * 1000.0, 1e-6);
    }
  }
}

// A loop A-B-C with a misclosure of 12 mm over 4 km, and a line from BM1 to
// BM2 through P that closes 30 mm off over 2.25 km (四等: ±40 and ±30 mm).
TEST(LevellingMisclosures, LoopsAndLinesBetweenBenchmarksAgainstTheGrade) {
  CNetwork network;
  ReadLevellingText(network,
                    "BM1,10.000\nBM2,12.000\n"
                    "A,B,1.000,1.0\nB,C,2.000,1.5\nC,A,-2.988,1.5\n"
                    "BM1,P,0.700,1.0\nP,BM2,1.330,1.25\n"
                    "BM1,A,0.5,0.5\n");
  const auto misclosures = LevellingMisclosures(network, LevellingGrade::kFourth);
  ASSERT_EQ(misclosures.size(), 2u);
  const auto loop =
      std::find_if(misclosures.begin(), misclosures.end(), [](const auto& m) { return !m.betweenBenchmarks; });
  const auto line =
      std::find_if(misclosures.begin(), misclosures.end(), [](const auto& m) { return m.betweenBenchmarks; });
  ASSERT_NE(loop, misclosures.end());
  ASSERT_NE(line, misclosures.end());
  EXPECT_EQ(loop->lines, 3);
  EXPECT_NEAR(loop->lengthKm, 4.0, 1e-12);
  EXPECT_NEAR(std::fabs(loop->misclosureMm), 12.0, 1e-6);
  EXPECT_NEAR(loop->toleranceMm, 40.0, 1e-9);
  EXPECT_FALSE(loop->exceeded);

  EXPECT_EQ(line->lines, 2);
  EXPECT_NEAR(line->lengthKm, 2.25, 1e-12);
  // Σ observed 2.030 − (12 − 10): 30 mm, the sign running from the first
  // benchmark to the last.
  const double sign = line->firstBenchmark == "BM1" ? 1.0 : -1.0;
  EXPECT_NEAR(sign * line->misclosureMm, 30.0, 1e-6);
  EXPECT_NEAR(line->toleranceMm, 30.0, 1e-9);
  EXPECT_FALSE(line->exceeded);
  EXPECT_EQ(loop->route, (std::vector<std::string>{"A", "B", "C", "A"}));
  EXPECT_EQ(line->route.front(), line->firstBenchmark);
  EXPECT_EQ(line->route.back(), line->lastBenchmark);
  EXPECT_EQ(line->route.size(), 3u);
  EXPECT_TRUE(LevellingMisclosures(network, LevellingGrade::kThird)[0].exceeded ||
              LevellingMisclosures(network, LevellingGrade::kThird)[1].exceeded);
}

// A 4 × 4 grid of 1 km lines with a spur: every figure is one of the nine
// cells (a spanning tree's cycles would run round several), the spur closes
// nothing, and the known heights at two corners and the middle of an edge
// are joined by the shortest lines between them.
TEST(LevellingMisclosures, AreTheShortestLoopsThroughEachLine) {
  std::string text = "G00,10.000\nG03,10.000\nG30,10.000\n";
  const auto name = [](int r, int c) { return "G" + std::to_string(r) + std::to_string(c); };
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (c < 3) text += name(r, c) + "," + name(r, c + 1) + ",0.001,1.0\n";
      if (r < 3) text += name(r, c) + "," + name(r + 1, c) + ",0.000,1.0\n";
    }
  }
  text += "G33,SPUR,0.5,2.0\n";
  CNetwork network;
  ReadLevellingText(network, text);
  const auto misclosures = LevellingMisclosures(network, LevellingGrade::kFourth);
  int loops = 0;
  std::vector<std::vector<std::string>> lines;
  for (const LevellingMisclosure& m : misclosures) {
    SCOPED_TRACE(m.closingFrom + " → " + m.closingTo);
    EXPECT_EQ(std::find(m.route.begin(), m.route.end(), "SPUR"), m.route.end());
    if (!m.betweenBenchmarks) {
      ++loops;
      EXPECT_EQ(m.lines, 4);
      EXPECT_NEAR(m.lengthKm, 4.0, 1e-12);
      EXPECT_NEAR(std::fabs(m.misclosureMm), 0.0, 1e-9);  // the 1 mm of each row's lines cancels round a cell
    } else {
      lines.push_back(m.route);
      EXPECT_EQ(m.lines, 3);
      EXPECT_NEAR(std::fabs(m.misclosureMm), m.route[1][1] == m.route[0][1] ? 3.0 : 0.0,
                  1e-9);  // 1 mm a line along a row
    }
  }
  EXPECT_EQ(loops, 9);
  // From G00 to the nearest other known height, and on to the third: two
  // lines of three, each straight along an edge of the grid.
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& route : lines) {
    const bool row = route.front()[1] == route.back()[1];
    const bool column = route.front()[2] == route.back()[2];
    EXPECT_TRUE(row != column) << route.front() << " … " << route.back();
  }
}

// The loops' searches of a large network run on threads, a block of edges
// at a time: more lines than a block, and the list is the same, figure by
// figure, for any number of threads.
TEST(LevellingMisclosures, ThreadsChangeNoFigureNorTheOrder) {
  CNetwork network;
  ReadLevellingText(network, bench::GenerateLevellingFile({.benchmarks = 9000, .seed = 4}));
  const auto one = LevellingMisclosures(network, LevellingGrade::kFourth, 1);
  ASSERT_GT(one.size(), 5000u);
  for (const int threads : {2, 3, 7}) {
    SCOPED_TRACE(threads);
    const auto many = LevellingMisclosures(network, LevellingGrade::kFourth, threads);
    ASSERT_EQ(many.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(many[i].route, one[i].route);
      EXPECT_EQ(many[i].closingFrom, one[i].closingFrom);
      EXPECT_EQ(many[i].closingTo, one[i].closingTo);
      EXPECT_EQ(many[i].lines, one[i].lines);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(many[i].misclosureMm), std::bit_cast<std::uint64_t>(one[i].misclosureMm));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(many[i].lengthKm), std::bit_cast<std::uint64_t>(one[i].lengthKm));
    }
  }
}

}  // namespace
}  // namespace varo
