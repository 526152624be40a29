// SPDX-License-Identifier: Apache-2.0
// The trigonometric levelling network against its truth: heights and
// positions chosen, the zenith angles and slope distances a total station
// would read between them computed from the geometry of a spherical earth
// with a bent line of sight, made noisy as the a-priori precision says,
// and the adjusted heights compared with the chosen ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "adjust/approx_heights.h"
#include "adjust/levelling_system.h"
#include "adjust/trig_heights.h"
#include "adjust/trig_reduction.h"
#include "core/network.h"
#include "core/trig_observation.h"
#include "support/noise.h"
#include "support/test_support.h"
#include "trig_geometry.h"

namespace varo {
namespace {

constexpr double kSecondsPerRadian = 206265.0;
constexpr double kTrueRefraction = 0.13;

// A normal deviate from two uniform ones (Box–Muller), reproducible.
double Gaussian(test::Noise& noise) {
  const double u1 = 0.5 * (noise.Uniform(1.0) + 1.0) + 1e-300;
  const double u2 = 0.5 * (noise.Uniform(1.0) + 1.0);
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.141592653589793 * u2);
}

struct TruePoint {
  std::string name;
  double x, y, h;
  bool known;
};

// A random layout of points with random heights, two of them known, and
// each point's pointings to its three nearest, from both ends or (every
// third side) from one.
class TrigNetwork {
 public:
  TrigNetwork(std::uint64_t seed, int count) : noise_(seed) {
    network.sigmaDirection = 2.0;
    network.sigmaDistConst = 2.0;
    network.sigmaDistPpm = 2.0;
    for (int i = 0; i < count; ++i) {
      TruePoint p{"T" + std::to_string(i), 1500.0 + noise_.Uniform(1500.0), 1500.0 + noise_.Uniform(1500.0),
                  150.0 + noise_.Uniform(100.0), i < 2};
      truth.push_back(p);
      CStation& s = *network.GetPlanarStation(p.name, p.known);
      s.coord.Set(p.x, p.y, 0.0);
      if (p.known) {
        s.isKnownH = true;
        s.coord.h = s.given.h = p.h;
      }
    }
    int side = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
      std::vector<std::size_t> others;
      for (std::size_t j = 0; j < truth.size(); ++j)
        if (j != i) others.push_back(j);
      std::sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) { return Arc(i, a) < Arc(i, b); });
      for (std::size_t n = 0; n < 3; ++n) {
        const std::size_t j = others[n];
        if (j < i && Joined(j, i)) continue;
        joined_.push_back({i, j});
        Point(i, j);
        if (++side % 3 != 0) Point(j, i);
      }
    }
  }

  double Arc(std::size_t a, std::size_t b) const {
    return std::hypot(truth[a].x - truth[b].x, truth[a].y - truth[b].y);
  }

  CNetwork network;
  std::vector<TruePoint> truth;

 private:
  bool Joined(std::size_t a, std::size_t b) const {
    return std::any_of(joined_.begin(), joined_.end(), [&](const auto& p) {
      return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
  }

  void Point(std::size_t from, std::size_t to) {
    const double i = 1.4 + noise_.Uniform(0.2);
    const double v = 1.6 + noise_.Uniform(0.3);
    const test::ExactPointing exact =
        test::PointingBetween(truth[from].h + i, truth[to].h + v, Arc(from, to), kTrueRefraction, kMeanEarthRadius);
    const double sigmaZ = network.sigmaDirection / kSecondsPerRadian;
    const double sigmaS = (network.sigmaDistConst + network.sigmaDistPpm * exact.slope / 1000.0) / 1000.0;
    const CStation& a = *network.FindStation(truth[from].name);
    const CStation& b = *network.FindStation(truth[to].name);
    Observation z{.kind = kZenithAngleKind, .station = a.index, .target = b.index};
    z.values[0] = exact.zenith + sigmaZ * Gaussian(noise_);
    z.instrumentHeight = i;
    z.targetHeight = v;
    zenithIds.push_back(network.AddObservation(z));
    Observation s = z;
    s.kind = kSlopeDistanceKind;
    s.values[0] = exact.slope + sigmaS * Gaussian(noise_);
    network.AddObservation(s);
  }

  test::Noise noise_;
  std::vector<std::pair<std::size_t, std::size_t>> joined_;

 public:
  std::vector<ObservationId> zenithIds;
};

LevellingResult Adjust(CNetwork& network, const Settings& settings, MessageSink& messages,
                       SolverPath path = SolverPath::kBySize) {
  ComputeApproxHeights(network, messages);
  SpreadApproxHeightsAlongTrigLines(network, settings);
  LevellingSystem system(network, messages, path, Datum{}, HeightNetworkKinds(settings));
  static_cast<void>(system.Solve(messages));  // the result holds the outcome
  return system.Result(settings);
}

// Over many networks the errors of the adjusted heights, each divided by
// its own MH, have an RMS near 1; m0 comes out near σ0.
TEST(TrigLevelling, AdjustedHeightsAreTrueToTheirPrecision) {
  double squares = 0.0;
  int count = 0;
  double m0Ratio = 0.0;
  int passed = 0;
  const int networks = 30;
  for (int seed = 1; seed <= networks; ++seed) {
    TrigNetwork t(static_cast<std::uint64_t>(seed) * 7919, 10);
    test::RecordingSink sink;
    const Settings settings;
    const LevellingResult r = Adjust(t.network, settings, sink);
    ASSERT_TRUE(r.outcome.Done()) << seed;
    ASSERT_EQ(r.heights.size(), t.truth.size() - 2);
    for (const HeightEstimate& e : r.heights) {
      const auto truth =
          std::find_if(t.truth.begin(), t.truth.end(), [&](const TruePoint& p) { return p.name == e.name; });
      ASSERT_NE(truth, t.truth.end());
      const double ratio = (e.h - truth->h) / e.mh;
      EXPECT_LT(std::fabs(ratio), 4.5) << e.name << " of network " << seed;
      squares += ratio * ratio;
      ++count;
    }
    m0Ratio += r.checks.m0 / r.checks.sigma0;
    passed += r.checks.global.passed;
    EXPECT_TRUE(RedundancyNumbersAddUp(r.checks));
    EXPECT_EQ(r.checks.observations.front().kind, kTrigHeightCheck);
  }
  const double rms = std::sqrt(squares / count);
  RecordProperty("rms", std::to_string(rms));
  RecordProperty("m0", std::to_string(m0Ratio / networks));
  RecordProperty("passed", passed);
  EXPECT_GT(rms, 0.75);
  EXPECT_LT(rms, 1.3);
  EXPECT_NEAR(m0Ratio / networks, 1.0, 0.15);
  EXPECT_GE(passed, networks * 8 / 10);
}

// With a levelled line between two of its points, the network adjusts
// both kinds together: the line joins the checks as a height difference.
TEST(TrigLevelling, AdjustsTogetherWithLevelledLines) {
  TrigNetwork t(4242, 8);
  CStation& a = *t.network.FindStation("T3");
  CStation& b = *t.network.FindStation("T5");
  const double lengthKm = t.Arc(3, 5) / 1000.0;
  const double h = t.truth[5].h - t.truth[3].h + 0.002;
  a.levellings.Append({lengthKm, h, &b});
  b.levellings.Append({lengthKm, -h, &a});
  test::RecordingSink sink;
  const LevellingResult r = Adjust(t.network, Settings{}, sink);
  ASSERT_TRUE(r.outcome.Done());
  int levelled = 0;
  for (const ObservationCheck& c : r.checks.observations) levelled += c.kind == CheckedKind::kHeightDifference;
  EXPECT_EQ(levelled, 1);
  EXPECT_TRUE(RedundancyNumbersAddUp(r.checks));
  for (const HeightEstimate& e : r.heights) {
    const std::size_t n = static_cast<std::size_t>(std::stoi(e.name.substr(1)));
    EXPECT_LT(std::fabs(e.h - t.truth[n].h), 4.5 * e.mh) << e.name;
  }
}

// The sparse solver against the dense packed reference: the same heights,
// MH and checks.
TEST(TrigLevelling, BothSolversAgree) {
  TrigNetwork t(5150, 40);
  test::RecordingSink sink;
  CNetwork copy = t.network.Clone();
  const LevellingResult packed = Adjust(t.network, Settings{}, sink, SolverPath::kPacked);
  const LevellingResult sparse = Adjust(copy, Settings{}, sink, SolverPath::kSparse);
  ASSERT_TRUE(packed.outcome.Done());
  ASSERT_TRUE(sparse.outcome.Done());
  ASSERT_EQ(packed.heights.size(), sparse.heights.size());
  for (std::size_t i = 0; i < packed.heights.size(); ++i) {
    EXPECT_EQ(packed.heights[i].name, sparse.heights[i].name);
    EXPECT_NEAR(packed.heights[i].h, sparse.heights[i].h, 1e-9);
    EXPECT_NEAR(packed.heights[i].mh, sparse.heights[i].mh, 1e-9);
  }
  ASSERT_EQ(packed.checks.observations.size(), sparse.checks.observations.size());
  for (std::size_t i = 0; i < packed.checks.observations.size(); ++i) {
    EXPECT_EQ(packed.checks.observations[i].observation, sparse.checks.observations[i].observation);
    EXPECT_NEAR(packed.checks.observations[i].redundancy, sparse.checks.observations[i].redundancy, 1e-9);
  }
}

// A blunder of 30″ in the zenith angle of the best-controlled line: its
// check has the largest |w| and names that zenith angle (the line's first),
// which snooping switches off.
TEST(TrigLevelling, TheChecksNameTheZenithAngleOfABlunder) {
  TrigNetwork t(99, 10);
  test::RecordingSink sink;
  CNetwork clean = t.network.Clone();
  const LevellingResult before = Adjust(clean, Settings{}, sink);
  ASSERT_FALSE(before.checks.observations.empty());
  const auto best = std::max_element(
      before.checks.observations.begin(), before.checks.observations.end(),
      [](const ObservationCheck& a, const ObservationCheck& b) { return a.redundancy < b.redundancy; });
  EXPECT_EQ(LargestFlagged(before.checks), nullptr);
  const ObservationId wrong = best->observation;
  Observation edited = *t.network.FindObservation(wrong);
  ASSERT_EQ(edited.kind, kZenithAngleKind);
  edited.values[0] += 30.0 / kSecondsPerRadian;
  ASSERT_TRUE(t.network.ReplaceObservation(edited));
  const LevellingResult r = Adjust(t.network, Settings{}, sink);
  const ObservationCheck* largest = LargestFlagged(r.checks);
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->observation, wrong);
}

// The misclosure of a loop of trigonometric lines against the grade's
// c·√ΣD: 四等 20 mm, 五等 30 mm per √km.
TEST(TrigLevelling, LoopMisclosuresAgainstTheGradesTolerance) {
  for (const TrigLevellingGrade grade : {TrigLevellingGrade::kFourth, TrigLevellingGrade::kFifth}) {
    CNetwork network;
    network.sigmaDirection = 2.0;
    network.sigmaDistConst = 2.0;
    network.sigmaDistPpm = 2.0;
    CStation* s[] = {network.GetPlanarStation("A", true), network.GetPlanarStation("B", false),
                     network.GetPlanarStation("C", false)};
    s[0]->isKnownH = true;
    const double h[] = {10.0, 5.0, -15.025};  // closes by 25 mm over 1.5 km
    for (int i = 0; i < 3; ++i) {
      CStation* from = s[i];
      CStation* to = s[(i + 1) % 3];
      from->SetPlanarDistance(500.0, to);
      Observation z{.kind = kZenithAngleKind, .station = from->index, .target = to->index};
      z.values[0] = std::atan2(500.0, h[i]);
      network.AddObservation(z);
    }
    Settings settings;
    settings.refractionCoefficient = 1.0;  // no curvature: the height differences as given
    settings.trigGrade = grade;
    const std::vector<LevellingMisclosure> found = TrigMisclosures(network, settings);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].lines, 3);
    EXPECT_NEAR(found[0].lengthKm, 1.5, 1e-12);
    EXPECT_NEAR(std::fabs(found[0].misclosureMm), 25.0, 1e-6);
    EXPECT_NEAR(found[0].toleranceMm, LimitsOf(grade).misclosureCoefficientMm * std::sqrt(1.5), 1e-9);
    EXPECT_EQ(found[0].exceeded, grade == TrigLevellingGrade::kFourth);  // 24.5 mm, 36.7 mm
  }
}

}  // namespace
}  // namespace varo
