// SPDX-License-Identifier: Apache-2.0
// Iterative data snooping on generated networks with known blunders.
#include "app/snooping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "app/steps.h"
#include "bench/network_generator.h"
#include "core/angles.h"
#include "core/network.h"
#include "support/test_support.h"

namespace varo {
namespace {

#ifdef VARO_SANITIZE
constexpr int kPoints = 150;
#else
constexpr int kPoints = 400;
#endif

using Line = std::pair<std::string, std::string>;

// A generated network, approximated, whose two distances far apart are
// each 15 σ too long (at both ends of their lines): their lines, and the
// first of them as observed.
std::set<Line> WithTwoWrongDistances(CNetwork& network, CObservation*& first) {
  test::RecordingSink messages;
  ReadObservations(network, ObservationKind::kPlanar, bench::GeneratePlanarFile({.points = kPoints, .seed = 8}),
                   messages, "net.txt");
  EXPECT_TRUE(ApproximateCoordinates(network, messages).Done());

  std::vector<std::pair<CObservation*, Line>> distances;
  for (CStation& s : network.Stations())
    for (CObservation& o : s.directions)
      if (o.distance > 0) distances.push_back({&o, {s.name, o.target->name}});
  EXPECT_GT(distances.size(), 10u);
  std::set<Line> wrong;
  for (const std::size_t i : {distances.size() / 4, 3 * distances.size() / 4}) {
    // σ = 3 mm + 2 ppm; the reader keeps the distance at both ends.
    CObservation& o = *distances[i].first;
    o.distance += 15 * (0.003 + 2e-6 * o.distance);
    if (CObservation* back = o.target->directions.Find(network.FindStation(distances[i].second.first)))
      back->distance = o.distance;
    wrong.insert(distances[i].second);
  }
  first = distances[distances.size() / 4].first;
  return wrong;
}

// The two wrong distances are left out first; what follows them, if
// anything, is what chance flags at α0 = 0.1 % among some 3,000
// observations. The network given keeps both. Far apart, the two go in one
// round; one at a time, the second round's m0 is below the first's.
class SnoopingPace : public testing::TestWithParam<bool> {};

TEST_P(SnoopingPace, LeavesOutTheTwoWrongDistancesAndStops) {
  CNetwork network;
  test::RecordingSink messages;
  CObservation* first = nullptr;
  const std::set<Line> wrong = WithTwoWrongDistances(network, first);
  ASSERT_NE(first, nullptr);
  const double firstLength = first->distance;

  const SnoopingResult<PlanarResult> result = SnoopPlanar(network, messages, Settings{.snoopOneAtATime = GetParam()});
  ASSERT_EQ(result.end, SnoopingEnd::kNothingFlagged);
  ASSERT_GE(result.leftOut.size(), 2u);
  std::set<Line> leftOut;
  for (std::size_t i = 0; i < 2; ++i) {
    const LeftOut& l = result.leftOut[i];
    EXPECT_EQ(l.kind, CheckedKind::kDistance);
    EXPECT_GT(std::abs(l.w), 10.0);
    // A line is named from either end.
    leftOut.insert(wrong.count({l.station, l.target}) ? Line{l.station, l.target} : Line{l.target, l.station});
  }
  EXPECT_EQ(leftOut, wrong);
  for (std::size_t i = 2; i < result.leftOut.size(); ++i) EXPECT_LT(std::abs(result.leftOut[i].w), 4.5);
  if (GetParam()) {
    EXPECT_LT(result.leftOut[1].m0After, result.leftOut[0].m0After);
  } else {
    EXPECT_EQ(result.leftOut[1].m0After, result.leftOut[0].m0After);
  }
  EXPECT_TRUE(result.result->checks.global.passed);
  EXPECT_EQ(first->distance, firstLength);
}

INSTANTIATE_TEST_SUITE_P(Both, SnoopingPace, testing::Bool(), [](const testing::TestParamInfo<bool>& p) {
  return p.param ? std::string("OneAtATime") : std::string("FarApartTogether");
});

// Generated networks with 1 to 5 wrong observations (distances 15 σ off,
// directions 12 σ off, anywhere, two of them side by side): leaving
// far-apart flags out together finds every wrong one, and what leaving them
// out one at a time finds, in fewer adjustments. Only a flag at the edge
// (|w| within 0.1 of the critical value), which one more removal elsewhere
// may lift or drop, can differ.
TEST(Snooping, FarApartTogetherFindsWhatOneAtATimeFinds) {
  using Named = std::pair<Line, std::string>;
  for (int planted = 1; planted <= 5; ++planted) {
    SCOPED_TRACE(planted);
    CNetwork network;
    test::RecordingSink messages;
    ReadObservations(network, ObservationKind::kPlanar,
                     bench::GeneratePlanarFile({.points = kPoints, .seed = static_cast<std::uint64_t>(30 + planted)}),
                     messages, "net.txt");
    ASSERT_TRUE(ApproximateCoordinates(network, messages).Done());
    std::vector<std::pair<CStation*, CObservation*>> sights;
    for (CStation& s : network.Stations())
      for (CObservation& o : s.directions)
        if (o.distance > 0 && !o.noDirection) sights.push_back({&s, &o});
    ASSERT_GT(sights.size(), 50u);
    std::set<Named> wrong;
    for (int b = 0; b < planted; ++b) {
      // Spread over the list, the last two neighbours in it.
      const auto [station, sight] = sights[(b < 4 ? b * sights.size() / 4 : sights.size() / 4 + 1) + 7];
      CObservation& o = *sight;
      if (b % 2 == 0) {
        // The reader keeps a distance at both ends.
        o.distance += 15 * (0.003 + 2e-6 * o.distance);
        if (CObservation* back = o.target->directions.Find(station); back != nullptr && back->distance > 0)
          back->distance = o.distance;
        wrong.insert({{station->name, o.target->name}, KindName(CheckedKind::kDistance)});
      } else {
        o.direction += 12 * 1.5 / kSecondsPerRadian;
        wrong.insert({{station->name, o.target->name}, KindName(CheckedKind::kDirection)});
      }
    }
    test::CancelAtReport countOne(-1), countTogether(-1);
    const auto one =
        SnoopPlanar(network, messages, Settings{.snoopOneAtATime = true}, SolverPath::kBySize, countOne.feedback);
    const auto together = SnoopPlanar(network, messages, Settings{}, SolverPath::kBySize, countTogether.feedback);
    ASSERT_EQ(one.end, SnoopingEnd::kNothingFlagged);
    ASSERT_EQ(together.end, SnoopingEnd::kNothingFlagged);
    // Each left out with its |w|; a distance is named from either end.
    const auto named = [](const std::vector<LeftOut>& list) {
      std::map<Named, double> names;
      for (const LeftOut& l : list) {
        names[{{l.station, l.target}, KindName(l.kind)}] = std::fabs(l.w);
        if (l.kind == CheckedKind::kDistance) names[{{l.target, l.station}, KindName(l.kind)}] = std::fabs(l.w);
      }
      return names;
    };
    const auto byOne = named(one.leftOut);
    const auto byTogether = named(together.leftOut);
    for (const Named& w : wrong) {
      EXPECT_TRUE(byOne.count(w)) << w.first.first << " → " << w.first.second;
      EXPECT_TRUE(byTogether.count(w)) << w.first.first << " → " << w.first.second;
    }
    const double edge = one.result->checks.thresholds.criticalValue + 0.1;
    for (const auto& [name, w] : byOne) {
      if (!byTogether.count(name)) {
        EXPECT_LT(w, edge) << name.first.first << " → " << name.first.second;
      }
    }
    for (const auto& [name, w] : byTogether) {
      if (!byOne.count(name)) {
        EXPECT_LT(w, edge) << name.first.first << " → " << name.first.second;
      }
    }
    if (one.leftOut.size() > 1) {
      EXPECT_LT(countTogether.reports, countOne.reports);
    }
    EXPECT_NEAR(together.result->checks.m0, one.result->checks.m0, 0.01 * one.result->checks.m0);
  }
}

// A cancel from the report after the first adjustment, or after the first
// round, stops the snooping there: fewer observations are left out than a
// run to its end leaves out, and it says it was cancelled.
TEST(Snooping, CancelledStopsBetweenRounds) {
  CNetwork network;
  CObservation* first = nullptr;
  static_cast<void>(WithTwoWrongDistances(network, first));
  test::RecordingSink messages;
  test::CancelAtReport never(-1);
  const Settings oneAtATime{.snoopOneAtATime = true};
  const SnoopingResult<PlanarResult> whole =
      SnoopPlanar(network, messages, oneAtATime, SolverPath::kBySize, never.feedback);
  ASSERT_EQ(whole.end, SnoopingEnd::kNothingFlagged);
  ASSERT_GE(whole.leftOut.size(), 2u);
  EXPECT_EQ(never.reports, static_cast<int>(whole.leftOut.size()) + 1);  // the first adjustment, then each round

  for (const int report : {1, 2}) {
    SCOPED_TRACE(report);
    test::CancelAtReport cancel(report);
    const SnoopingResult<PlanarResult> stopped =
        SnoopPlanar(network, messages, oneAtATime, SolverPath::kBySize, cancel.feedback);
    EXPECT_EQ(stopped.end, SnoopingEnd::kCancelled);
    EXPECT_EQ(stopped.outcome.ending, Ending::kCancelled);
    EXPECT_EQ(stopped.leftOut.size(), static_cast<std::size_t>(report - 1));
    EXPECT_EQ(cancel.reports, report);
  }
}

TEST(Snooping, LeavesOutAWrongLevelledLine) {
  CNetwork network;
  test::RecordingSink messages;
  ReadObservations(network, ObservationKind::kLevelling,
                   bench::GenerateLevellingFile({.benchmarks = kPoints, .seed = 4, .sigmaMmPerSqrtKm = 10.0}), messages,
                   "net.txt");
  ASSERT_TRUE(ApproximateHeights(network, messages).Done());
  CStation* station = nullptr;
  for (CStation& s : network.Stations())
    if (!s.isKnownH && s.levellings.size() >= 3) station = &s;
  ASSERT_NE(station, nullptr);
  CObservation& line = station->levellings[0];
  line.direction += 0.2;  // 200 mm
  line.target->levellings.Find(station)->direction -= 0.2;

  const SnoopingResult<LevellingResult> result =
      SnoopLevelling(network, messages, Settings{.levellingGrade = LevellingGrade::kFourth});
  ASSERT_FALSE(result.leftOut.empty());
  const LeftOut& first = result.leftOut.front();
  EXPECT_EQ(first.kind, CheckedKind::kHeightDifference);
  EXPECT_TRUE((first.station == station->name && first.target == line.target->name) ||
              (first.target == station->name && first.station == line.target->name));
  EXPECT_EQ(result.end, SnoopingEnd::kNothingFlagged);
  // The copy lost the line at both ends; the network given did not.
  EXPECT_EQ(result.network->FindStation(station->name)->levellings.size(), station->levellings.size() - 1);
}

// A-priori errors ten times too small flag most observations: snooping
// says so after the first adjustment instead of leaving them out one by one,
// which would cost an adjustment each.
TEST(Snooping, BlamesAPrioriErrorsThatAreTooSmall) {
  std::string text = bench::GeneratePlanarFile({.points = kPoints, .seed = 8});
  ASSERT_EQ(text.rfind("1.5,3.0,2.0", 0), 0u);
  text.replace(0, 11, "0.15,0.3,0.2");
  CNetwork network;
  test::RecordingSink messages;
  ReadObservations(network, ObservationKind::kPlanar, text, messages, "net.txt");
  ASSERT_TRUE(ApproximateCoordinates(network, messages).Done());
  const auto snooped = SnoopPlanar(network, messages);
  EXPECT_EQ(snooped.end, SnoopingEnd::kPriorTooSmall);
  EXPECT_TRUE(snooped.leftOut.empty());
  EXPECT_GT(snooped.flaggedAtStart, SnoopingLimit(snooped.result->checks.redundancy));
  const std::string said = DescribeSnooping("平面网", snooped, "″");
  EXPECT_NE(said.find("先验中误差偏小"), std::string::npos) << said;
  EXPECT_NE(said.find("多达" + std::to_string(snooped.flaggedAtStart) + "个"), std::string::npos) << said;
}

// Levelled at 2 mm/√km and checked with the default grade's 10 mm/√km, the
// network fails the global test low; a 40 mm error on one line, which the
// a-priori w-test misses, is flagged by its studentized residual. Given the
// precision it was levelled with, the w-test flags it alone.
TEST(LevellingChecks, AnErrorHiddenByATooLargePriorIsFlagged) {
  CNetwork network;
  test::RecordingSink messages;
  ReadObservations(network, ObservationKind::kLevelling,
                   bench::GenerateLevellingFile({.benchmarks = kPoints, .seed = 4, .sigmaMmPerSqrtKm = 2.0}), messages,
                   "net.txt");
  ASSERT_TRUE(ApproximateHeights(network, messages).Done());
  CStation* station = nullptr;
  for (CStation& s : network.Stations())
    if (!s.isKnownH && s.levellings.size() >= 4) station = &s;
  ASSERT_NE(station, nullptr);
  CObservation& line = station->levellings[0];
  line.direction += 0.040;
  line.target->levellings.Find(station)->direction -= 0.040;
  const auto isPlanted = [&](const ObservationCheck& c) {
    return (c.station == station->name && c.target == line.target->name) ||
           (c.target == station->name && c.station == line.target->name);
  };

  const auto byGrade = AdjustLevelling(network, messages, Settings{});
  ASSERT_TRUE(byGrade.outcome.Done());
  const ObservationChecks& checks = byGrade.result->checks;
  EXPECT_TRUE(checks.global.TooSmall());
  const ObservationCheck* largest = LargestFlagged(checks);
  ASSERT_NE(largest, nullptr);
  EXPECT_TRUE(isPlanted(*largest));
  EXPECT_LT(std::fabs(largest->w), checks.thresholds.criticalValue);  // the a-priori test alone misses it
  EXPECT_TRUE(largest->flaggedByM0);

  const auto byPrecision = AdjustLevelling(network, messages, Settings{.levellingSigmaPerKmMm = 2.0});
  const ObservationChecks& known = byPrecision.result->checks;
  EXPECT_EQ(known.sigma0, 2.0);
  ASSERT_NE(LargestFlagged(known), nullptr);
  EXPECT_TRUE(isPlanted(*LargestFlagged(known)));
  EXPECT_FALSE(LargestFlagged(known)->flaggedByM0);
}

TEST(Snooping, TakesATenthOfTheRedundancyAtMost) {
  EXPECT_EQ(SnoopingLimit(0), 0);
  EXPECT_EQ(SnoopingLimit(3), 1);
  EXPECT_EQ(SnoopingLimit(25), 2);
  EXPECT_EQ(SnoopingLimit(1567), 156);
}

}  // namespace
}  // namespace varo
