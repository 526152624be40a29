// SPDX-License-Identifier: Apache-2.0
// Robust estimation of generated levelling networks with planted errors:
// the wrong lines are down-weighted, the others keep their weights, and the
// heights are as close to those of the network without the errors as data
// snooping's.
#include "app/robust_estimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/snooping.h"
#include "app/steps.h"
#include "bench/network_generator.h"
#include "support/test_support.h"

namespace varo {
namespace {

// Small and quick enough for the sanitizers too; the planted errors are
// picked from its stations.
constexpr int kBenchmarks = 400;

TEST(RobustEstimation, WeightFactorsAreTheStatedFunctions) {
  struct Case {
    RobustMethod method;
    double u;
    double factor;
  };
  const Case cases[] = {
      {RobustMethod::kIggIII, 1.0, 1.0},
      {RobustMethod::kIggIII, 2.0, 1.0},
      {RobustMethod::kIggIII, 3.25, 2.0 / 3.25 * 0.25},  // halfway: taper ½, squared ¼
      {RobustMethod::kIggIII, 4.5, 0.0},
      {RobustMethod::kIggIII, 9.0, 0.0},
      {RobustMethod::kHuber, 2.0, 1.0},
      {RobustMethod::kHuber, 4.0, 0.5},
      {RobustMethod::kHuber, 20.0, 0.1},
  };
  for (const Case& c : cases) EXPECT_NEAR(RobustWeightFactor(c.method, c.u), c.factor, 1e-15) << c.u;
}

using Heights = std::map<std::string, double>;

Heights HeightsOf(const LevellingResult& result) {
  Heights h;
  for (const HeightEstimate& e : result.heights) h[e.name] = e.h;
  return h;
}

double RmsApart(const Heights& a, const Heights& b) {
  double sum = 0.0;
  for (const auto& [name, h] : a) sum += (h - b.at(name)) * (h - b.at(name));
  return std::sqrt(sum / static_cast<double>(a.size()));
}

TEST(RobustEstimation, DownWeightsPlantedErrorsAndIsAsTrueAsSnooping) {
  for (int planted = 1; planted <= 5; planted += 2) {
    CNetwork network;
    test::RecordingSink messages;
    ReadObservations(
        network, ObservationKind::kLevelling,
        bench::GenerateLevellingFile({.benchmarks = kBenchmarks, .seed = static_cast<std::uint64_t>(planted)}),
        messages, "net.txt");
    ASSERT_TRUE(ApproximateHeights(network, messages).Done());
    Settings settings;
    settings.levellingSigmaPerKmMm = 3.0;  // as generated
    const Adjustment<LevellingResult> clean = AdjustLevelling(network, messages, settings);
    ASSERT_TRUE(clean.outcome.Done());
    const Heights truth = HeightsOf(*clean.result);

    // Errors of 40 to 80 mm on lines of unknown benchmarks far apart in the list.
    std::set<std::pair<std::string, std::string>> wrong;
    int station = 0, made = 0;
    for (CStation& s : network.Stations()) {
      if (made == planted) break;
      if (s.isKnownH || s.levellings.size() < 3 || station++ % 37 != 5) continue;
      CObservation& line = s.levellings[0];
      const double error = 0.04 + 0.01 * made;
      line.direction += error;
      line.target->levellings.Find(&s)->direction -= error;
      wrong.insert({s.name, line.target->name});
      wrong.insert({line.target->name, s.name});
      ++made;
    }
    ASSERT_EQ(made, planted);

    const auto snooped = SnoopLevelling(network, messages, settings);
    const double snoopedApart = RmsApart(HeightsOf(*snooped.result), truth);
    for (const RobustMethod method : {RobustMethod::kIggIII, RobustMethod::kHuber}) {
      const RobustResult robust = RobustLevelling(network, messages, settings, method);
      ASSERT_TRUE(robust.outcome.Done());
      EXPECT_TRUE(robust.converged) << robust.rounds;
      int downWeightedWrong = 0, downWeightedRight = 0;
      for (const RobustLine& l : robust.lines) {
        const bool isWrong = wrong.count({l.station, l.target}) > 0;
        if (isWrong) {
          EXPECT_LT(l.factor, method == RobustMethod::kIggIII ? 0.01 : 0.3) << l.station << " → " << l.target;
        }
        if (l.factor < 0.5) ++(isWrong ? downWeightedWrong : downWeightedRight);
      }
      EXPECT_EQ(downWeightedWrong, planted);
      // Honest lines round a wrong one take part of its misclosure: up to
      // 19 of 864 lines went below a half with IGG-III here (2 with
      // Huber).
      EXPECT_LE(downWeightedRight, static_cast<int>(robust.lines.size()) / 40);
      const double robustApart = RmsApart(HeightsOf(*robust.result), truth);
      EXPECT_LT(robustApart, 1.5 * snoopedApart + 0.5e-3) << robustApart << " against " << snoopedApart;
    }
  }
}

}  // namespace
}  // namespace varo
