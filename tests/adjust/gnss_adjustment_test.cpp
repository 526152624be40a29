// SPDX-License-Identifier: Apache-2.0
// The GNSS adjustment against generated networks whose truth is known, and
// against its own normal equations.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "adjust/gnss_baselines.h"
#include "adjust/gnss_control_points.h"
#include "adjust/gnss_system.h"
#include "bench/gnss_generator.h"
#include "core/baseline.h"
#include "input/baseline_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

using bench::GeneratedGnssNetwork;
using bench::GenerateGnssNetwork;
using bench::GnssNetworkSpec;

CNetwork Read(const GeneratedGnssNetwork& generated) {
  CNetwork network;
  test::RecordingSink messages;
  ReadBaselineText(network, generated.text, messages, "generated");
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
  return network;
}

// Only the first known point held: the free adjustment.
Datum FreeDatum(const CNetwork& network) {
  for (const CStation& s : network.Stations())
    if (s.isKnownXYZ) return {.kind = Datum::Kind::kChosenPoints, .fixed = {s.index}, .weighted = {}};
  return {};
}

GnssResult Adjust(const CNetwork& network, const Datum& datum, const Settings& settings = {},
                  SolverPath path = SolverPath::kBySize) {
  test::RecordingSink messages;
  GnssSystem system(network, messages, path, datum, settings);
  const Outcome solved = system.Solve(messages);
  EXPECT_TRUE(solved) << solved.message;
  GnssResult result = system.Result(messages);
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
  return result;
}

// Rows north, east, up at a latitude and longitude (degrees), written here
// again so that the result's local precision is checked against it.
Eigen::Matrix3d LocalAxes(double latitude, double longitude) {
  const double b = latitude * std::numbers::pi / 180.0, l = longitude * std::numbers::pi / 180.0;
  Eigen::Matrix3d r;
  r << -std::sin(b) * std::cos(l), -std::sin(b) * std::sin(l), std::cos(b), -std::sin(l), std::cos(l), 0.0,
      std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b);
  return r;
}

struct PrecisionCase {
  const char* name;
  bool free;
  int points;
  int networks;
};

class GnssTrueToPrecision : public testing::TestWithParam<PrecisionCase> {};

// The error of every adjusted coordinate against the truth, divided by its
// standard error, has an RMS close to 1 in each component: the adjustment
// is as precise as it says, in X, Y, Z and in north, east, up. The errors
// of one network's points are correlated (in the free adjustment they grow
// away from the one held point), so one network is a few samples, not one
// per point: the RMS is taken over several networks.
TEST_P(GnssTrueToPrecision, ErrorsOverSigmaHaveAnRmsNearOne) {
  const PrecisionCase& c = GetParam();
  std::array<double, 6> sum{};  // X, Y, Z, N, E, U
  int count = 0;
  double m0Squares = 0.0;
  for (int n = 0; n < c.networks; ++n) {
    const GeneratedGnssNetwork generated =
        GenerateGnssNetwork({.points = c.points, .seed = 100 + static_cast<std::uint64_t>(n), .knownPoints = 6});
    const CNetwork network = Read(generated);
    const GnssResult result = Adjust(network, c.free ? FreeDatum(network) : Datum{});
    EXPECT_NEAR(result.checks.redundancySum, result.summary.redundancy, 1e-6 * result.summary.redundancy);
    m0Squares += result.summary.m0 * result.summary.m0;
    for (const GnssPointEstimate& e : result.points) {
      if (e.held) continue;
      const auto truth = std::find_if(generated.truth.begin(), generated.truth.end(),
                                      [&](const bench::GnssTruePoint& t) { return t.name == e.name; });
      ASSERT_NE(truth, generated.truth.end());
      const Eigen::Vector3d error(e.xyz[0] - truth->xyz[0], e.xyz[1] - truth->xyz[1], e.xyz[2] - truth->xyz[2]);
      const double m0 = result.summary.m0;
      for (int i = 0; i < 3; ++i) sum[i] += std::pow(error[i] / (m0 * std::sqrt(ElementOf(e.qxyz, i, i))), 2);
      const Eigen::Vector3d neu = LocalAxes(e.latitude, e.longitude) * error;
      const double sigmas[3] = {e.sigmaNorth, e.sigmaEast, e.sigmaUp};
      for (int i = 0; i < 3; ++i) sum[3 + i] += std::pow(neu[i] / sigmas[i], 2);
      EXPECT_NEAR(e.mp, std::hypot(e.sigmaNorth, e.sigmaEast), 1e-12);
      EXPECT_NEAR(e.ellipseE * e.ellipseE + e.ellipseF * e.ellipseF, e.mp * e.mp, 1e-12);
      EXPECT_GT(e.sigmaUp, e.mp / std::sqrt(2.0));  // the height twice as poor as the plane
      ++count;
    }
  }
  EXPECT_NEAR(std::sqrt(m0Squares / c.networks), 1.0, 0.05);
  const char* axes[6] = {"X", "Y", "Z", "N", "E", "U"};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(std::sqrt(sum[i] / count), 1.0, 0.15) << axes[i];
}

INSTANTIATE_TEST_SUITE_P(Networks, GnssTrueToPrecision,
                         testing::Values(PrecisionCase{"Free", true, 50, 80},
                                         PrecisionCase{"Constrained", false, 50, 80}),
                         [](const testing::TestParamInfo<PrecisionCase>& p) { return std::string(p.param.name); });

// The whole error vector e against the truth, taken against its full
// covariance Q = N⁻¹: eᵀ N e = Σ over baselines of (e_to − e_from)ᵀ C⁻¹
// (e_to − e_from) is χ² with 3u degrees of freedom, whatever the
// correlation of the points, so eᵀ N e / 3u lies within a few √(2/3u) of
// 1 in one network. Computed here from the file's baselines with Eigen.
TEST(GnssAdjustment, TheWholeErrorFitsItsCovariance) {
  for (const bool free : {true, false}) {
    const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 400, .seed = 71, .knownPoints = 6});
    const CNetwork network = Read(generated);
    const GnssResult result = Adjust(network, free ? FreeDatum(network) : Datum{});
    std::vector<Eigen::Vector3d> error(network.StationCount(), Eigen::Vector3d::Zero());
    int unknowns = 0;
    for (const GnssPointEstimate& e : result.points) {
      if (e.held) continue;
      const auto truth = std::find_if(generated.truth.begin(), generated.truth.end(),
                                      [&](const bench::GnssTruePoint& t) { return t.name == e.name; });
      error[e.station] = Eigen::Vector3d(e.xyz[0] - truth->xyz[0], e.xyz[1] - truth->xyz[1], e.xyz[2] - truth->xyz[2]);
      unknowns += 3;
    }
    double whole = 0.0;
    for (const Observation& o : network.Observations()) {
      Eigen::Matrix3d c;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c(i, j) = ElementOf(o.covariance, i, j);
      const Eigen::Vector3d d = error[o.target] - error[o.station];
      whole += d.dot(c.llt().solve(d));
    }
    EXPECT_EQ(unknowns, result.summary.unknowns);
    EXPECT_NEAR(whole / unknowns, 1.0, 4.0 * std::sqrt(2.0 / unknowns)) << (free ? "free" : "constrained");
  }
}

// One vector observed twice from a held point, with one covariance C: the
// closed form of the least-squares solution. B = A + (b1 + b2)/2, Q = C/2,
// the residuals ∓(b1 − b2)/2 with Q_vv = C/2, so every component's
// redundancy number is ½, [pvv] = ½ dᵀC⁻¹d (d = b1 − b2) with r = 3, and
// each vector's test is vᵀ Q_vv⁻¹ v = ½ dᵀC⁻¹d. Computed here with Eigen.
TEST(GnssAdjustment, AVectorObservedTwiceHasItsClosedForm) {
  CNetwork network;
  ReadBaselineText(network,
                   "A,-2191938.9097,5041893.0982,3222695.8877\n"
                   "A,B,1000.0040,-200.0030,300.0050,4e-6,1e-6,-1e-6,9e-6,2e-6,16e-6,S1\n"
                   "A,B,999.9980,-199.9990,299.9930,4e-6,1e-6,-1e-6,9e-6,2e-6,16e-6,S2\n");
  Eigen::Matrix3d c;
  c << 4e-6, 1e-6, -1e-6, 1e-6, 9e-6, 2e-6, -1e-6, 2e-6, 16e-6;
  const Eigen::Vector3d b1(1000.0040, -200.0030, 300.0050), b2(999.9980, -199.9990, 299.9930);
  const Eigen::Vector3d d = b1 - b2;
  const double dPd = d.dot(c.llt().solve(d));
  for (const SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    const GnssResult result = Adjust(network, Datum{}, {}, path);
    ASSERT_EQ(result.points.size(), 2u);
    const GnssPointEstimate& b = result.points[1];
    const Eigen::Vector3d a(-2191938.9097, 5041893.0982, 3222695.8877);
    const Eigen::Vector3d expected = a + (b1 + b2) / 2.0;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.xyz[i], expected[i], 1e-7);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) EXPECT_NEAR(ElementOf(b.qxyz, i, j), c(i, j) / 2.0, 1e-15);
    EXPECT_EQ(result.summary.redundancy, 3);
    EXPECT_NEAR(result.summary.m0, std::sqrt(0.5 * dPd / 3.0), 1e-9);
    ASSERT_EQ(result.checks.observations.size(), 6u);
    const Eigen::Matrix3d p = c.inverse();
    for (std::size_t k = 0; k < 6; ++k) {
      const ObservationCheck& check = result.checks.observations[k];
      const int i = static_cast<int>(k % 3);
      const Eigen::Vector3d v = (k < 3 ? -d : d) / 2.0;  // adjusted − observed
      EXPECT_NEAR(check.residual, v[i] * 1000.0, 1e-6);
      EXPECT_NEAR(check.redundancy, 0.5, 1e-9);
      EXPECT_NEAR(check.w, (p * v)[i] / std::sqrt(0.5 * p(i, i)), 1e-6);
    }
    ASSERT_EQ(result.vectors.size(), 2u);
    for (const GnssVectorCheck& vector : result.vectors) {
      EXPECT_NEAR(vector.statistic, 0.5 * dPd, 1e-6 * dPd);
      EXPECT_NEAR(vector.redundancy, 1.5, 1e-9);
    }
    // In the local frame the residuals keep their length.
    EXPECT_NEAR(std::hypot(result.vectors[0].residualNeu[0], result.vectors[0].residualNeu[1],
                           result.vectors[0].residualNeu[2]),
                d.norm() / 2.0 * 1000.0, 1e-6);
  }
}

// At the solution Aᵀ P v = 0 for every unknown point: the sums of the
// weighted residuals of the baselines that start and end there cancel.
// Computed here from the file's baselines with Eigen.
TEST(GnssAdjustment, SatisfiesItsNormalEquations) {
  const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 60, .seed = 5, .knownPoints = 4});
  const CNetwork network = Read(generated);
  for (const SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    const GnssResult result = Adjust(network, Datum{}, {}, path);
    std::vector<Eigen::Vector3d> sums(network.StationCount(), Eigen::Vector3d::Zero());
    std::vector<Eigen::Vector3d> xyz(network.StationCount());
    std::vector<bool> unknown(network.StationCount(), false);
    for (const GnssPointEstimate& e : result.points) {
      xyz[e.station] = Eigen::Vector3d(e.xyz[0], e.xyz[1], e.xyz[2]);
      unknown[e.station] = !e.held;
    }
    double largestWeighted = 0.0;
    for (const Observation& o : network.Observations()) {
      Eigen::Matrix3d c;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c(i, j) = ElementOf(o.covariance, i, j);
      const Eigen::Vector3d v = xyz[o.target] - xyz[o.station] - Eigen::Vector3d(o.values[0], o.values[1], o.values[2]);
      const Eigen::Vector3d pv = c.llt().solve(v);
      sums[o.target] += pv;
      sums[o.station] -= pv;
      largestWeighted = std::max(largestWeighted, pv.cwiseAbs().maxCoeff());
    }
    ASSERT_GT(largestWeighted, 0.0);
    for (std::size_t s = 0; s < sums.size(); ++s)
      if (unknown[s]) {
        EXPECT_LT(sums[s].cwiseAbs().maxCoeff(), 1e-6 * largestWeighted) << s;
      }
  }
}

TEST(GnssAdjustment, PackedAndSparseSolversAgree) {
  const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 30, .seed = 8, .knownPoints = 4});
  const CNetwork network = Read(generated);
  const GnssResult packed = Adjust(network, FreeDatum(network), {}, SolverPath::kPacked);
  const GnssResult sparse = Adjust(network, FreeDatum(network), {}, SolverPath::kSparse);
  ASSERT_EQ(packed.points.size(), sparse.points.size());
  EXPECT_NEAR(packed.summary.m0, sparse.summary.m0, 1e-9);
  for (std::size_t k = 0; k < packed.points.size(); ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(packed.points[k].xyz[c], sparse.points[k].xyz[c], 1e-7);
    EXPECT_NEAR(packed.points[k].sigmaUp, sparse.points[k].sigmaUp, 1e-9);
  }
  ASSERT_EQ(packed.checks.observations.size(), sparse.checks.observations.size());
  for (std::size_t i = 0; i < packed.checks.observations.size(); ++i) {
    EXPECT_NEAR(packed.checks.observations[i].w, sparse.checks.observations[i].w, 1e-6);
    EXPECT_NEAR(packed.checks.observations[i].redundancy, sparse.checks.observations[i].redundancy, 1e-9);
  }
}

struct PlantedCase {
  const char* name;
  bool free;
  int baseline;
};

class GnssPlantedError : public testing::TestWithParam<PlantedCase> {};

// A 5 cm error in one baseline: its vector test is the largest and
// flagged, and so is the w-test of one of its components.
TEST_P(GnssPlantedError, IsNamedFirst) {
  const PlantedCase& c = GetParam();
  const GeneratedGnssNetwork generated = GenerateGnssNetwork(
      {.points = 300, .seed = 21, .knownPoints = 5, .plantedErrorMetres = 0.05, .plantedBaseline = c.baseline});
  const CNetwork network = Read(generated);
  const GnssResult result = Adjust(network, c.free ? FreeDatum(network) : Datum{});
  const bench::GnssBaselineTruth& planted = generated.baselines[static_cast<std::size_t>(c.baseline)];
  const auto largest =
      std::max_element(result.vectors.begin(), result.vectors.end(),
                       [](const GnssVectorCheck& a, const GnssVectorCheck& b) { return a.statistic < b.statistic; });
  ASSERT_NE(largest, result.vectors.end());
  EXPECT_EQ(largest->from + "-" + largest->to, planted.from + "-" + planted.to);
  EXPECT_EQ(largest->session, planted.session);
  EXPECT_TRUE(largest->flagged);
  EXPECT_GT(largest->statistic, largest->criticalValue);
  // The error lies across the components: one of them at least is flagged.
  EXPECT_TRUE(std::any_of(
      result.checks.observations.begin(), result.checks.observations.end(),
      [&](const ObservationCheck& check) { return check.observation == largest->observation && check.flagged; }));
  // The error was put east: the residual shows most of it there.
  EXPECT_GT(std::fabs(largest->residualNeu[1]), std::fabs(largest->residualNeu[0]));
}

INSTANTIATE_TEST_SUITE_P(Networks, GnssPlantedError,
                         testing::Values(PlantedCase{"FreeEarly", true, 40}, PlantedCase{"ConstrainedLate", false, 900},
                                         PlantedCase{"ConstrainedMiddle", false, 500}),
                         [](const testing::TestParamInfo<PlantedCase>& p) { return std::string(p.param.name); });

// A file four times optimistic in its variances gives m0 near 2; the
// covariance scale 4 brings m0 back near 1 and moves no coordinate.
TEST(GnssAdjustment, TheCovarianceScaleMakesUpForOptimisticBaselines) {
  const GeneratedGnssNetwork generated =
      GenerateGnssNetwork({.points = 200, .seed = 31, .optimism = 4.0, .knownPoints = 4});
  const CNetwork network = Read(generated);
  const GnssResult asGiven = Adjust(network, Datum{});
  Settings scaled;
  scaled.baselineCovarianceScale = 4.0;
  const GnssResult corrected = Adjust(network, Datum{}, scaled);
  EXPECT_NEAR(asGiven.summary.m0, 2.0, 0.2);
  EXPECT_FALSE(asGiven.checks.global.passed);
  EXPECT_NEAR(corrected.summary.m0, 1.0, 0.1);
  EXPECT_TRUE(corrected.checks.global.passed);
  ASSERT_EQ(asGiven.points.size(), corrected.points.size());
  for (std::size_t k = 0; k < asGiven.points.size(); ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(asGiven.points[k].xyz[c], corrected.points[k].xyz[c], 1e-6);
    // σ from m0 √q: m0 halves and √q doubles.
    EXPECT_NEAR(asGiven.points[k].sigmaUp, corrected.points[k].sigmaUp, 1e-6 * asGiven.points[k].sigmaUp + 1e-12);
  }
}

// One control point given 6 cm off: the free adjustment's check of the
// control, each known point's given against its adjusted coordinates,
// names it alone. (In the constrained adjustment the error spreads over
// the many baselines at the point, each far below its MDB.)
TEST(GnssAdjustment, AnInconsistentControlPointIsNamed) {
  const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 200, .seed = 41, .knownPoints = 6});
  CNetwork network = Read(generated);
  std::vector<CStation*> known;
  for (CStation& s : network.Stations())
    if (s.isKnownXYZ) known.push_back(&s);
  ASSERT_EQ(known.size(), 6u);
  CStation& wrong = *known[3];
  wrong.givenXYZ[0] += 0.04;
  wrong.givenXYZ[1] -= 0.03;
  wrong.givenXYZ[2] += 0.03;

  const GnssResult free = Adjust(network, FreeDatum(network));
  int flagged = 0;
  const GnssPointEstimate* worst = nullptr;
  for (const GnssPointEstimate& e : free.points) {
    if (!e.knownNotHeld) continue;
    flagged += e.misfitFlagged;
    if (!worst || e.misfitStatistic > worst->misfitStatistic) worst = &e;
  }
  ASSERT_NE(worst, nullptr);
  EXPECT_EQ(worst->name, wrong.name);
  EXPECT_TRUE(worst->misfitFlagged);
  EXPECT_EQ(flagged, 1);
  EXPECT_NEAR(std::hypot(worst->misfitNeu[0], worst->misfitNeu[1], worst->misfitNeu[2]), std::sqrt(0.0034) * 1000, 8.0);
}

// Asked for a Gauss-Krüger zone, the result gives each point's grid
// coordinates: those the generator placed it at, to the noise of the
// adjustment; geodetic coordinates in the zone too.
TEST(GnssAdjustment, GivesGridCoordinatesOnTheZoneAskedFor) {
  const GnssNetworkSpec spec{.points = 40, .seed = 51, .knownPoints = 4};
  const GeneratedGnssNetwork generated = GenerateGnssNetwork(spec);
  const CNetwork network = Read(generated);
  test::RecordingSink messages;
  GnssSystem system(network, messages);
  ASSERT_TRUE(system.Solve(messages));
  const GaussKrugerZone zone{.centralMeridianDegrees = spec.centralMeridianDegrees, .zoneWidthDegrees = 3};
  const GnssResult result = system.Result(messages, zone);
  EXPECT_TRUE(messages.messages.empty());
  const double side = std::ceil(std::sqrt(spec.points)) * spec.spacingMetres;
  for (const GnssPointEstimate& e : result.points) {
    EXPECT_GE(e.gridNorthing, spec.northingMetres - 1.0) << e.name;
    EXPECT_LE(e.gridNorthing, spec.northingMetres + side + 1.0) << e.name;
    EXPECT_GE(e.gridEasting, spec.eastingMetres - 1.0) << e.name;
    EXPECT_LE(e.gridEasting, spec.eastingMetres + side + 1.0) << e.name;
    EXPECT_NEAR(e.longitude, spec.centralMeridianDegrees, 1.5);
    EXPECT_NEAR(e.height, spec.heightMetres, 31.0);
  }
  EXPECT_TRUE(std::isnan(system.Result(messages).points.front().gridEasting));
  for (const GnssPointEstimate& e : result.points) EXPECT_TRUE(std::isnan(e.orthometricHeight)) << e.name;
}

// Grid coordinates in a projected system named by its EPSG code: those of
// the same zone made by Varo's definition, to 0.1 mm.
TEST(GnssAdjustment, GivesGridCoordinatesInASystemNamedByItsCode) {
  const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 20, .seed = 53, .knownPoints = 4});
  const CNetwork network = Read(generated);
  test::RecordingSink messages;
  GnssSystem system(network, messages);
  ASSERT_TRUE(system.Solve(messages));
  const GnssResult byZone = system.Result(
      messages, GaussKrugerZone{.centralMeridianDegrees = 114.0, .zoneWidthDegrees = 3, .zonePrefix = true});
  const GnssResult byCode = system.Result(messages, std::string("EPSG:4526"));
  EXPECT_TRUE(messages.messages.empty());
  ASSERT_EQ(byZone.points.size(), byCode.points.size());
  for (std::size_t k = 0; k < byZone.points.size(); ++k) {
    EXPECT_NEAR(byCode.points[k].gridNorthing, byZone.points[k].gridNorthing, 1e-4);
    EXPECT_NEAR(byCode.points[k].gridEasting, byZone.points[k].gridEasting, 1e-4);
  }
  const GnssResult unknown = system.Result(messages, std::string("EPSG:999999"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(std::isnan(unknown.points.front().gridEasting));
}

// A point's geoid height N gives its height above the geoid, H − N.
TEST(GnssAdjustment, GivesHeightsAboveTheGeoidWhereGeoidHeightsAreGiven) {
  const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 20, .seed = 52, .knownPoints = 4});
  CNetwork network = Read(generated);
  network.FindStation("G0007")->geoidUndulation = -11.25;
  const GnssResult result = Adjust(network, Datum{});
  for (const GnssPointEstimate& e : result.points) {
    if (e.name == "G0007") {
      EXPECT_NEAR(e.orthometricHeight, e.height + 11.25, 1e-9);
    } else {
      EXPECT_TRUE(std::isnan(e.orthometricHeight)) << e.name;
    }
  }
}

// Weighted control: every known point an unknown whose given coordinates
// are observed with standard errors north, east and up.
Datum WeightedDatum(const CNetwork& network, double sigmaPlane, double sigmaHeight) {
  Datum datum{.kind = Datum::Kind::kWeightedControl, .fixed = {}, .weighted = {}};
  for (const CStation& s : network.Stations())
    if (s.isKnownXYZ) datum.weighted.push_back({s.index, sigmaPlane, sigmaPlane, sigmaHeight});
  return datum;
}

// Weighted by a hundredth of a millimetre, the control holds the network
// as fixing it does; the given coordinates count as observations.
TEST(GnssAdjustment, TightlyWeightedControlIsTheConstrainedAdjustment) {
  const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 120, .seed = 81, .knownPoints = 5});
  const CNetwork network = Read(generated);
  const GnssResult fixed = Adjust(network, Datum{});
  const GnssResult weighted = Adjust(network, WeightedDatum(network, 1e-5, 1e-5));
  EXPECT_EQ(weighted.summary.unknowns, fixed.summary.unknowns + 15);
  EXPECT_EQ(weighted.summary.observations, fixed.summary.observations + 15);
  EXPECT_NEAR(weighted.summary.m0, fixed.summary.m0, 1e-3);
  for (const GnssPointEstimate& f : fixed.points) {
    const auto w = std::find_if(weighted.points.begin(), weighted.points.end(),
                                [&](const GnssPointEstimate& e) { return e.name == f.name; });
    ASSERT_NE(w, weighted.points.end());
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(w->xyz[c], f.xyz[c], 1e-4) << f.name;
    if (!f.held) {
      EXPECT_NEAR(w->sigmaUp, f.sigmaUp, 1e-4);
    }
  }
  EXPECT_NEAR(weighted.checks.redundancySum, weighted.summary.redundancy, 1e-6 * weighted.summary.redundancy);
}

// One weighted control point 6 cm off its true place, the others right:
// its given coordinates are the observations flagged first, and its misfit
// (against the residual's covariance C − Q) alone is flagged.
TEST(GnssAdjustment, AWeightedControlPointOffIsNamed) {
  const GeneratedGnssNetwork generated = GenerateGnssNetwork({.points = 200, .seed = 41, .knownPoints = 6});
  CNetwork network = Read(generated);
  CStation* wrong = nullptr;
  int known = 0;
  for (CStation& s : network.Stations())
    if (s.isKnownXYZ && ++known == 4) wrong = &s;
  ASSERT_NE(wrong, nullptr);
  wrong->givenXYZ[0] += 0.04;
  wrong->givenXYZ[1] -= 0.03;
  wrong->givenXYZ[2] += 0.03;
  const GnssResult result = Adjust(network, WeightedDatum(network, 0.005, 0.01));
  const ObservationCheck* largest = LargestFlagged(result.checks);
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->station, wrong->name);
  EXPECT_EQ(largest->target, wrong->name);
  EXPECT_TRUE(largest->kind == kControlXCheck || largest->kind == kControlYCheck || largest->kind == kControlZCheck);
  for (const GnssPointEstimate& e : result.points) {
    if (e.knownNotHeld) {
      EXPECT_EQ(e.misfitFlagged, e.name == wrong->name) << e.name;
    }
  }
}

TEST(GnssAdjustment, AWeightedPointNeedsStandardErrorsAboveZero) {
  CNetwork network;
  ReadBaselineText(network, "A,1,2,3\nA,B,1,2,3,1e-6,0,0,1e-6,0,1e-6\n");
  test::RecordingSink messages;
  const Datum datum{.kind = Datum::Kind::kWeightedControl, .fixed = {}, .weighted = {{0, 0.01, 0.0, 0.01}}};
  EXPECT_THROW(GnssSystem(network, messages, SolverPath::kBySize, datum), std::invalid_argument);
}

TEST(GnssAdjustment, ANetworkWithoutAHeldPointIsNotAdjusted) {
  CNetwork network;
  ReadBaselineText(network, "A,B,1,2,3,1e-6,0,0,1e-6,0,1e-6\nB,C,1,2,3,1e-6,0,0,1e-6,0,1e-6\n");
  test::RecordingSink messages;
  GnssSystem system(network, messages);
  EXPECT_EQ(system.Solve(messages).ending, Ending::kNoFrame);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].find("起算"), std::string::npos);
}

TEST(GnssAdjustment, APartJoinedToNoHeldPointIsNamedAndLeftOut) {
  CNetwork network;
  ReadBaselineText(network,
                   "A,100,200,300\n"
                   "A,B,1,2,3,1e-6,0,0,1e-6,0,1e-6\nB,C,1,2,3,1e-6,0,0,1e-6,0,1e-6\nA,C,2,4,6,1e-6,0,0,1e-6,0,1e-6\n"
                   "P,Q,1,2,3,1e-6,0,0,1e-6,0,1e-6\n");
  test::RecordingSink messages;
  GnssSystem system(network, messages);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].find("P、Q"), std::string::npos) << messages.messages[0];
  EXPECT_TRUE(system.Solve(messages));
  const GnssResult result = system.Result(messages);
  EXPECT_EQ(result.unplaced, (std::vector<std::string>{"P", "Q"}));
  ASSERT_EQ(result.points.size(), 3u);
  // Exact baselines: the adjusted points are where they lead.
  EXPECT_NEAR(result.points[2].xyz[0], 102.0, 1e-9);
  EXPECT_NEAR(result.points[2].xyz[2], 306.0, 1e-9);
  EXPECT_EQ(result.summary.redundancy, 3);
}

}  // namespace
}  // namespace varo
