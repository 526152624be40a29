// SPDX-License-Identifier: Apache-2.0
// The relative precision of observed sides against the full cofactor
// matrix of a small network, and against the truth of generated ones.
#include "adjust/relative_precision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adjust/adjust_network.h"
#include "adjust/approx_coordinates.h"
#include "bench/network_generator.h"
#include "input/planar_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

#ifdef VARO_SANITIZE
constexpr int kPoints = 80;
constexpr int kNetworks = 2;
#else
constexpr int kPoints = 250;
constexpr int kNetworks = 6;
#endif

struct Adjusted {
  CNetwork network;
  test::RecordingSink messages;
  std::optional<NetworkAdjustment<PlanarSystem>> adjustment;
};

void Adjust(Adjusted& run, const std::string& text, SolverPath path) {
  ReadPlanarText(run.network, text);
  ComputeApproxCoordinates(run.network);
  TransformToKnownFrame(run.network, run.messages);
  RestoreKnownCoordinates(run.network);
  run.adjustment.emplace(AdjustNetwork<PlanarSystem>(run.network, run.messages, path));
}

// σS² = m0² gᵀ Q g over the four coordinates of both ends, g = ∂S/∂(xi, yi,
// xj, yj), read from the whole inverse the packed path keeps.
double DenseSideSigma(const PlanarSystem& system, int i, int j) {
  const PlanarSystem::LineGeometry line = system.Geometry(i, j);
  const double c = std::cos(line.azimuth), s = std::sin(line.azimuth);
  std::vector<std::pair<int, double>> g;
  if (system.HasUnknowns(i)) g.insert(g.end(), {{system.XColumn(i), -c}, {system.XColumn(i) + 1, -s}});
  if (system.HasUnknowns(j)) g.insert(g.end(), {{system.XColumn(j), c}, {system.XColumn(j) + 1, s}});
  double q = 0.0;
  for (const auto& [a, ga] : g)
    for (const auto& [b, gb] : g) q += ga * gb * system.PackedNormals().At(std::max(a, b), std::min(a, b));
  return system.Summary().m0 * std::sqrt(q) * 0.01;
}

TEST(RelativePrecision, AgreesWithTheWholeInverseOnBothPaths) {
  const std::string text = bench::GeneratePlanarFile({.points = 60, .seed = 21});
  Adjusted packed, sparse;
  Adjust(packed, text, SolverPath::kPacked);
  Adjust(sparse, text, SolverPath::kSparse);
  const auto& dense = packed.adjustment->result->sides;
  const auto& selected = sparse.adjustment->result->sides;
  ASSERT_GT(dense.size(), 100u);
  ASSERT_EQ(dense.size(), selected.size());
  const PlanarSystem& system = *packed.adjustment->system;
  std::map<std::size_t, int> numberOf;
  for (int k = 0; k < system.PointCount(); ++k) numberOf[system.StationOf(k).index] = k;
  for (std::size_t n = 0; n < dense.size(); ++n) {
    SCOPED_TRACE(dense[n].fromName + " - " + dense[n].toName);
    EXPECT_EQ(dense[n].fromName, selected[n].fromName);
    EXPECT_EQ(dense[n].toName, selected[n].toName);
    const double reference = DenseSideSigma(system, numberOf.at(dense[n].from), numberOf.at(dense[n].to));
    EXPECT_NEAR(dense[n].sigmaLengthMetres, reference, 1e-12);
    EXPECT_NEAR(selected[n].sigmaLengthMetres, reference, 1e-9 * reference);
    EXPECT_NEAR(selected[n].ellipseE, dense[n].ellipseE, 1e-9 * dense[n].ellipseE);
    EXPECT_NEAR(selected[n].ellipseF, dense[n].ellipseF, 1e-9 * dense[n].ellipseE);
    EXPECT_LE(dense[n].sigmaLengthMetres, dense[n].ellipseE * (1 + 1e-12));
    EXPECT_GE(dense[n].sigmaLengthMetres, dense[n].ellipseF * (1 - 1e-12));
  }
  const SidePrecision* weakest = WeakestSide(*packed.adjustment->result);
  ASSERT_NE(weakest, nullptr);
  for (const SidePrecision& side : dense) EXPECT_LE(side.Relative(), weakest->Relative());
  const PlanarEstimate* weakestPoint = WeakestPoint(*packed.adjustment->result);
  ASSERT_NE(weakestPoint, nullptr);
  for (const PlanarEstimate& p : packed.adjustment->result->points) EXPECT_LE(p.mp, weakestPoint->mp);
}

// The true error of each side's far end relative to its near end falls
// inside the 95 % relative ellipse (the standard one scaled by √χ²₂(95 %)
// and by σ0 / m0, so that the a-priori σ0 it was generated with rules) in
// about 95 % of the sides, and the length errors scatter by σS.
TEST(RelativePrecision, TrueRelativeErrorsFallInsideTheirEllipses) {
  constexpr double kChiSquare2At95 = 5.991464547107979;
  int sides = 0, inside = 0;
  double sumSquares = 0.0;
  for (int seed = 1; seed <= kNetworks; ++seed) {
    const bench::PlanarNetworkSpec spec{.points = kPoints, .seed = static_cast<std::uint64_t>(seed)};
    const bench::GeneratedNetwork generated = bench::GeneratePlanarNetwork(spec);
    Adjusted run;
    Adjust(run, generated.text, SolverPath::kSparse);
    std::map<std::string, std::pair<double, double>> truth;
    for (const bench::TruePoint& p : generated.truth) truth[p.name] = {p.x, p.y};
    const AdjustedNetwork& adjusted = run.adjustment->adjusted;
    const double scale = spec.sigmaDirectionSeconds / run.adjustment->result->summary.m0;
    for (const SidePrecision& side : run.adjustment->result->sides) {
      const CStation& a = *run.network.FindStation(side.fromName);
      const CStation& b = *run.network.FindStation(side.toName);
      const auto [ax, ay] = truth.at(a.name);
      const auto [bx, by] = truth.at(b.name);
      const double dx = (adjusted.X(b) - adjusted.X(a)) - (bx - ax);
      const double dy = (adjusted.Y(b) - adjusted.Y(a)) - (by - ay);
      const double c = std::cos(side.ellipseAzimuth), s = std::sin(side.ellipseAzimuth);
      const double u = (dx * c + dy * s) / (side.ellipseE * scale);
      const double v = (-dx * s + dy * c) / (side.ellipseF * scale);
      ++sides;
      inside += u * u + v * v <= kChiSquare2At95;
      const double lengthError =
          std::hypot(adjusted.X(b) - adjusted.X(a), adjusted.Y(b) - adjusted.Y(a)) - std::hypot(bx - ax, by - ay);
      const double z = lengthError / (side.sigmaLengthMetres * scale);
      sumSquares += z * z;
    }
  }
  ASSERT_GT(sides, 500);
  EXPECT_NEAR(static_cast<double>(inside) / sides, 0.95, 0.025) << inside << " of " << sides;
  EXPECT_NEAR(std::sqrt(sumSquares / sides), 1.0, 0.1);
}

// The true error of each adjusted point falls inside its ellipse at the
// confidence the result states in about that share of the points: the
// scale is √χ²₂(p) = √(−2 ln(1 − p)) for two degrees of freedom.
TEST(RelativePrecision, TruePointErrorsFallInsideTheirConfidenceEllipses) {
  for (const double level : {0.95, 0.99}) {
    int points = 0, inside = 0;
    for (int seed = 1; seed <= kNetworks; ++seed) {
      const bench::PlanarNetworkSpec spec{.points = kPoints, .seed = static_cast<std::uint64_t>(seed)};
      const bench::GeneratedNetwork generated = bench::GeneratePlanarNetwork(spec);
      CNetwork network;
      test::RecordingSink messages;
      ReadPlanarText(network, generated.text);
      ComputeApproxCoordinates(network);
      TransformToKnownFrame(network, messages);
      RestoreKnownCoordinates(network);
      Settings settings;
      settings.confidenceLevel = level;
      const NetworkAdjustment<PlanarSystem> run =
          AdjustNetwork<PlanarSystem>(network, messages, SolverPath::kSparse, settings);
      const PlanarResult& result = *run.result;
      EXPECT_NEAR(result.confidenceScale, std::sqrt(-2.0 * std::log(1.0 - level)), 1e-12);
      std::map<std::string, std::pair<double, double>> truth;
      for (const bench::TruePoint& p : generated.truth) truth[p.name] = {p.x, p.y};
      // σ0 as generated rules, not the estimate m0.
      const double scale = result.confidenceScale * spec.sigmaDirectionSeconds / result.summary.m0;
      for (const PlanarEstimate& p : result.points) {
        const auto [tx, ty] = truth.at(p.name);
        const double c = std::cos(p.ellipseAzimuth), s = std::sin(p.ellipseAzimuth);
        const double u = ((p.x - tx) * c + (p.y - ty) * s) / (p.ellipseE * scale);
        const double v = (-(p.x - tx) * s + (p.y - ty) * c) / (p.ellipseF * scale);
        ++points;
        inside += u * u + v * v <= 1.0;
      }
    }
    ASSERT_GT(points, 100);
    // The errors of one network's points are correlated, so the share
    // scatters more than a binomial one of that count would: over 40
    // networks of 250 points 94.2 % fell inside at 95 %, over the six
    // here 95.5 % (99.0 % at 99 %); two points of per cent either way.
    EXPECT_NEAR(static_cast<double>(inside) / points, level, 0.02) << inside << " of " << points;
  }
}

}  // namespace
}  // namespace varo
