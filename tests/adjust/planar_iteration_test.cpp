// SPDX-License-Identifier: Apache-2.0
// The planar adjustment against the truth of generated networks made the
// way field crews make them: sets starting on any neighbour, distances
// measured from one end, lines of varied length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/adjust_network.h"
#include "adjust/approx_coordinates.h"
#include "adjust/planar_system.h"
#include "bench/network_generator.h"
#include "input/planar_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

// The sanitizers slow the packed reference many times over: smaller
// networks there.
#ifdef VARO_SANITIZE
constexpr int kTruthPoints = 120;
constexpr int kOneKnownPoints = 100;
#else
constexpr int kTruthPoints = 300;
constexpr int kOneKnownPoints = 400;
#endif

struct Adjusted {
  CNetwork network;
  test::RecordingSink messages;
  std::optional<NetworkAdjustment<PlanarSystem>> adjustment;
  const AdjustmentSummary& Summary() const { return adjustment->result->summary; }
};

void Approximate(Adjusted& run) {
  ComputeApproxCoordinates(run.network);
  TransformToKnownFrame(run.network, run.messages);
  RestoreKnownCoordinates(run.network);
}

void Adjust(Adjusted& run, SolverPath path) {
  run.adjustment.emplace(AdjustNetwork<PlanarSystem>(run.network, run.messages, path));
}

class GeneratedTruth : public testing::TestWithParam<SolverPath> {};

TEST_P(GeneratedTruth, AdjustedPointsLieWithinTheirErrorsOfTheTruth) {
  bench::PlanarNetworkSpec spec;
  spec.points = kTruthPoints;
  spec.seed = 11;
  const bench::GeneratedNetwork generated = bench::GeneratePlanarNetwork(spec);
  Adjusted run;
  ReadPlanarText(run.network, generated.text);
  Approximate(run);
  Adjust(run, GetParam());

  EXPECT_TRUE(run.messages.messages.empty());
  const AdjustmentSummary& summary = run.Summary();
  EXPECT_TRUE(summary.converged);
  EXPECT_GT(summary.iterations, 1);
  EXPECT_LE(summary.iterations, 4);
  // Some 700 redundant observations per 100 points: m0 scatters by a few
  // percent.
  EXPECT_NEAR(summary.m0, spec.sigmaDirectionSeconds, 0.08 * spec.sigmaDirectionSeconds);
  int compared = 0;
  for (const bench::TruePoint& p : generated.truth) {
    const CStation* s = run.network.FindStation(p.name);
    ASSERT_NE(s, nullptr);
    if (s->isKnownXY) continue;
    ASSERT_TRUE(s->hasApproxXY) << p.name;
    const AdjustedNetwork& adjusted = run.adjustment->adjusted;
    EXPECT_LT(std::hypot(adjusted.X(*s) - p.x, adjusted.Y(*s) - p.y), 3 * adjusted.Mp(*s)) << p.name;
    ++compared;
  }
  EXPECT_GT(compared, kTruthPoints * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, GeneratedTruth, testing::Values(SolverPath::kPacked, SolverPath::kSparse),
                         [](const testing::TestParamInfo<SolverPath>& p) {
                           return p.param == SolverPath::kPacked ? std::string("Packed") : std::string("Sparse");
                         });

// Approximations tens of metres off converge to the same least-squares
// solution as good ones, in a few more iterations.
TEST(PlanarIteration, ApproximationsTensOfMetresOffConverge) {
  bench::PlanarNetworkSpec spec;
  spec.points = 120;
  spec.seed = 5;
  const std::string text = bench::GeneratePlanarFile(spec);
  Adjusted good, rough;
  for (Adjusted* run : {&good, &rough}) {
    ReadPlanarText(run->network, text);
    Approximate(*run);
  }
  int k = 0;
  for (CStation& s : rough.network.Stations()) {
    if (!s.hasApproxXY || s.isKnownXY) continue;
    const double angle = 2.399963 * ++k;  // a golden-angle spiral of offsets
    s.coord.SetXY(s.coord.x + 30.0 * std::cos(angle), s.coord.y + 30.0 * std::sin(angle));
  }
  Adjust(good, SolverPath::kSparse);
  Adjust(rough, SolverPath::kSparse);

  EXPECT_TRUE(rough.messages.messages.empty());
  EXPECT_TRUE(rough.Summary().converged);
  EXPECT_GT(rough.Summary().iterations, good.Summary().iterations);
  EXPECT_NEAR(rough.Summary().m0, good.Summary().m0, 1e-6);
  const AdjustedNetwork& fromGood = good.adjustment->adjusted;
  const AdjustedNetwork& fromRough = rough.adjustment->adjusted;
  for (const CStation& s : good.network.Stations()) {
    const CStation& r = *rough.network.FindStation(s.name);
    EXPECT_NEAR(fromRough.X(r), fromGood.X(s), 1e-4) << s.name;
    EXPECT_NEAR(fromRough.Y(r), fromGood.Y(s), 1e-4) << s.name;
  }
}

// A set whose first line is to its own station: the line orients and
// places nothing.
TEST(PlanarIteration, ASelfLineTakesNoPartInTheApproximation) {
  bench::PlanarNetworkSpec spec;
  spec.points = 60;
  spec.seed = 2;
  const bench::GeneratedNetwork generated = bench::GeneratePlanarNetwork(spec);
  // Each station line (a name without a comma) gets a first reading to
  // itself, with a distance.
  std::string text;
  for (std::size_t start = 0; start < generated.text.size();) {
    const std::size_t end = generated.text.find('\n', start);
    const std::string line = generated.text.substr(start, end - start);
    start = end + 1;
    text += line + "\n";
    if (line.find(',') == std::string::npos) text += line + ",L,0.0000\n" + line + ",S,12.000\n";
  }
  Adjusted run;
  ReadPlanarText(run.network, text);
  Approximate(run);
  double worst = 0.0;
  for (const bench::TruePoint& p : generated.truth) {
    const CStation& s = *run.network.FindStation(p.name);
    ASSERT_TRUE(s.hasApproxXY) << p.name;
    worst = std::max(worst, std::hypot(s.coord.x - p.x, s.coord.y - p.y));
  }
  EXPECT_LT(worst, 1.0);
}

// One known point leaves the figure free to turn about it: whatever the
// size, neither path presents a solution.
TEST(PlanarIteration, OneKnownPointIsNotSolvableOnEitherPath) {
  bench::PlanarNetworkSpec spec;
  spec.points = kOneKnownPoints;
  const std::string text = bench::GeneratePlanarFile(spec);
  std::string kept;
  int known = 0;
  bool stations = false;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    stations |= line.find(',') == std::string::npos;
    // Before the first station line, a line with two commas is a known point.
    const bool isKnown = !stations && std::count(line.begin(), line.end(), ',') == 2;
    if (isKnown && known++ > 0) continue;
    kept += line + "\n";
  }
  for (SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    Adjusted run;
    ReadPlanarText(run.network, kept);
    Approximate(run);
    Adjust(run, path);
    ASSERT_EQ(run.messages.messages.size(), 2u);
    EXPECT_EQ(run.messages.messages[0], Text(TextId::kTooFewKnownPoints));
    EXPECT_NE(run.messages.messages[1].find("平面网法方程无法求解"), std::string::npos) << run.messages.messages[1];
    EXPECT_TRUE(std::isnan(run.Summary().m0));
  }
}

}  // namespace
}  // namespace varo
