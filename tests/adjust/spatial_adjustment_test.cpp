// SPDX-License-Identifier: Apache-2.0
// The combined 3D adjustment: its model against the sphere, its normal
// equations against numerical derivatives of the observation equations,
// exact data recovered from rough approximations, and generated networks
// against their truth.
//
// No published worked example of a combined 3D adjustment with its full
// data (directions, zenith angles, slope distances, instrument and target
// heights and the printed results) was at hand; the truth here is the
// sphere, the numerical derivatives and the generator's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "adjust/approx_coordinates.h"
#include "adjust/spatial_heights.h"
#include "adjust/spatial_system.h"
#include "adjust/spatial_terms.h"
#include "bench/spatial_generator.h"
#include "core/angles.h"
#include "core/trig_observation.h"
#include "support/test_support.h"

namespace varo {
namespace {

constexpr double kR = kMeanEarthRadius;

// The pointing on the sphere by vectors in the plane of the two ends: the
// station's instrument at (0, R + h1 + i), the reflector at an angle θ =
// D/(R + mean mark height) from it; refraction of a vertical gradient bends
// the line by k/R per metre of its horizontal run, lifting it by half that.
struct OnSphere {
  double slope;
  double zenith;
};
OnSphere PointingOnSphere(double d, double h1, double h2, double i, double v, double k) {
  const double theta = d / (kR + (h1 + h2) / 2.0);
  const double r1 = kR + h1 + i;
  const double r2 = kR + h2 + v;
  const double ex = r2 * std::sin(theta);
  const double ey = r2 * std::cos(theta) - r1;
  const double s = std::hypot(ex, ey);
  return {s, std::acos(ey / s) - k * ex / (2.0 * kR)};
}

struct PointingCase {
  double d, h1, h2, i, v, k;
};

class ModelOnSphere : public testing::TestWithParam<PointingCase> {};

// Lines of 20 m to 5 km, flat to steep, with and without refraction: the
// model's chord within 0.02 mm and its zenith angle within 0.002″ of the
// sphere's on lines up to 2.5 km (within 0.02″ on 5 km at 1,200 m, where
// the share H/R of the curvature term that the model leaves out is
// 0.015″), and the trigonometric height difference S·cos z + (1 − k)D²/2R
// + i − v within 0.1 mm of the marks' difference.
TEST_P(ModelOnSphere, AgreesWithTheSphereAndTheHeightFormula) {
  const PointingCase c = GetParam();
  const OnSphere truth = PointingOnSphere(c.d, c.h1, c.h2, c.i, c.v, c.k);
  const spatial_terms::ModelValue s = spatial_terms::SlopeDistance(c.d, c.h2 - c.h1, c.i, c.v);
  const spatial_terms::ModelValue z = spatial_terms::ZenithAngle(c.d, c.h2 - c.h1, c.i, c.v, c.k);
  EXPECT_NEAR(s.value, truth.slope, 2e-5);
  EXPECT_NEAR(z.value * kSecondsPerRadian, truth.zenith * kSecondsPerRadian, c.d > 2500.0 ? 0.02 : 0.002);
  const double horizontal = truth.slope * std::sin(truth.zenith);
  const double h =
      truth.slope * std::cos(truth.zenith) + (1.0 - c.k) * horizontal * horizontal / (2.0 * kR) + c.i - c.v;
  EXPECT_NEAR(h, c.h2 - c.h1, 1e-4 + 1e-7 * c.d);
}

// The derivatives by D and ΔH against central differences.
TEST_P(ModelOnSphere, DerivativesAreThoseOfTheValues) {
  const PointingCase c = GetParam();
  const double step = 1e-3;
  auto slope = [&](double d, double dh) { return spatial_terms::SlopeDistance(d, dh, c.i, c.v).value; };
  auto zenith = [&](double d, double dh) { return spatial_terms::ZenithAngle(d, dh, c.i, c.v, c.k).value; };
  const double dh = c.h2 - c.h1;
  const spatial_terms::ModelValue s = spatial_terms::SlopeDistance(c.d, dh, c.i, c.v);
  const spatial_terms::ModelValue z = spatial_terms::ZenithAngle(c.d, dh, c.i, c.v, c.k);
  // Central differences of a step of 1 mm: rounding of 1e-16 relative to
  // the values leaves some 1e-12 of the slope's and 1e-13 rad/m of the
  // zenith angle's derivatives; the terms of the third order less.
  EXPECT_NEAR(s.perHorizontal, (slope(c.d + step, dh) - slope(c.d - step, dh)) / (2 * step), 1e-9);
  EXPECT_NEAR(s.perHeight, (slope(c.d, dh + step) - slope(c.d, dh - step)) / (2 * step), 1e-9);
  EXPECT_NEAR(z.perHorizontal, (zenith(c.d + step, dh) - zenith(c.d - step, dh)) / (2 * step),
              1e-12 + 1e-8 * std::fabs(z.perHorizontal));
  EXPECT_NEAR(z.perHeight, (zenith(c.d, dh + step) - zenith(c.d, dh - step)) / (2 * step),
              1e-12 + 1e-8 * std::fabs(z.perHeight));
}

INSTANTIATE_TEST_SUITE_P(Lines, ModelOnSphere,
                         testing::Values(PointingCase{20.0, 100.0, 100.5, 1.5, 1.8, 0.13},
                                         PointingCase{350.0, 420.0, 455.0, 1.42, 2.0, 0.13},
                                         PointingCase{1200.0, 300.0, 180.0, 1.6, 1.3, 0.0},
                                         PointingCase{2500.0, 50.0, 650.0, 1.55, 1.5, 0.2},
                                         PointingCase{5000.0, 1200.0, 1150.0, 1.5, 1.5, 0.13}));

// A small survey built in memory: four points, A known in X, Y and H, B
// known in X and Y only, C and D unknown; sets at every point, three
// horizontal distances, a zenith angle on every pointing and slope
// distances on some, each with its instrument and reflector height.
struct TruePoint {
  const char* name;
  double x, y, h;
  bool knownXY, knownH;
};
constexpr TruePoint kPoints[] = {{"A", 1000.0, 1000.0, 250.0, true, true},
                                 {"B", 1000.0, 1800.0, 262.0, true, false},
                                 {"C", 1600.0, 1300.0, 310.0, false, false},
                                 {"D", 1500.0, 2000.0, 280.0, false, false}};
constexpr double kInstrument[] = {1.512, 1.448, 1.603, 1.377};
constexpr double kOrientation = 0.3;  // of every set, radians
constexpr double kRefraction = 0.13;

struct Pointing {
  int from, to;
  double targetHeight;
  bool slope;
};
constexpr Pointing kPointings[] = {{0, 1, 1.8, true},  {0, 2, 1.6, false}, {0, 3, 1.7, true}, {1, 0, 1.5, false},
                                   {1, 2, 1.9, true},  {1, 3, 1.4, false}, {2, 0, 1.6, true}, {2, 1, 1.8, false},
                                   {2, 3, 1.5, false}, {3, 0, 1.3, false}, {3, 1, 2.0, true}, {3, 2, 1.6, true}};
constexpr int kDistances[][2] = {{0, 2}, {1, 3}, {2, 3}};

struct Survey {
  CNetwork network;
  std::vector<CStation*> stations;
};

// noise(n) gives the n-th observation's error (its unit: rad or m); the
// approximations are the truth moved by offset(k) m in X, Y and H.
Survey MakeSurvey(const std::function<double(int)>& noise, double offset) {
  Survey s;
  CNetwork& n = s.network;
  n.sigmaDirection = 1.5;
  n.sigmaZenith = 2.5;
  n.sigmaDistConst = 2.0;
  n.sigmaDistPpm = 2.0;
  for (const TruePoint& p : kPoints) {
    CStation* st = n.GetPlanarStation(p.name, p.knownXY);
    if (p.knownH) n.GetLevellingStation(p.name, true);
    const double off = p.knownXY ? 0.0 : offset * static_cast<double>(s.stations.size() + 1) / 4.0;
    st->coord.Set(p.x + off, p.y - off, p.h);
    st->given.Set(p.x, p.y, p.h);
    st->hasApproxXY = true;
    s.stations.push_back(st);
  }
  int count = 0;
  for (int k = 0; k < 4; ++k)
    for (const Pointing& pt : kPointings) {
      if (pt.from != k) continue;
      const TruePoint& a = kPoints[pt.from];
      const TruePoint& b = kPoints[pt.to];
      const double reading = Azimuth(a.x, a.y, b.x, b.y) - kOrientation + noise(count++);
      s.stations[static_cast<std::size_t>(k)]->SetPlanarObservation(0.0, reading,
                                                                    s.stations[static_cast<std::size_t>(pt.to)]);
    }
  for (const auto& line : kDistances) {
    const TruePoint& a = kPoints[line[0]];
    const TruePoint& b = kPoints[line[1]];
    s.stations[static_cast<std::size_t>(line[0])]->SetPlanarDistance(std::hypot(b.x - a.x, b.y - a.y) + noise(count++),
                                                                     s.stations[static_cast<std::size_t>(line[1])]);
  }
  for (const Pointing& pt : kPointings) {
    const TruePoint& a = kPoints[pt.from];
    const TruePoint& b = kPoints[pt.to];
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    const double i = kInstrument[pt.from];
    Observation z{.kind = kZenithAngleKind,
                  .station = s.stations[static_cast<std::size_t>(pt.from)]->index,
                  .target = s.stations[static_cast<std::size_t>(pt.to)]->index};
    z.values[0] = spatial_terms::ZenithAngle(d, b.h - a.h, i, pt.targetHeight, kRefraction).value + noise(count++);
    z.instrumentHeight = i;
    z.targetHeight = pt.targetHeight;
    n.AddObservation(z);
    if (!pt.slope) continue;
    Observation sd = z;
    sd.kind = kSlopeDistanceKind;
    sd.values[0] = spatial_terms::SlopeDistance(d, b.h - a.h, i, pt.targetHeight).value + noise(count++);
    n.AddObservation(sd);
  }
  return s;
}

// A fixed scatter of errors, a few seconds and millimetres.
double Scatter(int n) { return 1.2e-5 * std::sin(1.7 * n + 0.4) * (n % 3 == 0 ? 1.0 : 0.3); }

// The system's N and W against AᵀPA and AᵀPl formed here from numerical
// derivatives of every observation's value at the approximations.
TEST(SpatialNormals, AreThoseOfNumericalDerivatives) {
  Survey s = MakeSurvey(Scatter, 0.3);
  test::RecordingSink messages;
  Settings settings;
  settings.refractionCoefficient = kRefraction;
  const SpatialSystem system(s.network, messages, settings);
  EXPECT_TRUE(messages.messages.empty());
  const int u = system.UnknownCount();
  ASSERT_EQ(u, 1 + 3 + 3 + 4);  // H of B, X Y H of C and D, four orientations

  // The approximate values, corrected by p (cm, ″ for orientations).
  std::vector<double> heights = ApproximateSpatialHeights(s.network, kRefraction);
  struct Where {
    double x, y, h;
  };
  auto at = [&](const std::vector<double>& p, int station) {
    const int k = system.NumberOf(s.stations[static_cast<std::size_t>(station)]->index);
    Where w{system.X(k), system.Y(k), system.H(k)};
    if (system.XColumn(k) >= 0) {
      w.x += 0.01 * p[static_cast<std::size_t>(system.XColumn(k))];
      w.y += 0.01 * p[static_cast<std::size_t>(system.XColumn(k)) + 1];
    }
    if (system.HColumn(k) >= 0) w.h += 0.01 * p[static_cast<std::size_t>(system.HColumn(k))];
    return w;
  };
  for (int st = 0; st < 4; ++st)
    EXPECT_DOUBLE_EQ(heights[s.stations[static_cast<std::size_t>(st)]->index], at(std::vector<double>(u, 0.0), st).h);

  // Each observation: computed(p) in its row's unit (″ or cm), observed, weight.
  struct Equation {
    std::function<double(const std::vector<double>&)> computed;
    double observed;
    double weight;
  };
  std::vector<Equation> equations;
  const double sd = 1.5, sz = 2.5;
  for (int st = 0; st < 4; ++st) {
    const CStation& station = *s.stations[static_cast<std::size_t>(st)];
    const int k = system.NumberOf(station.index);
    const int o = system.OrientationColumn(k);
    ASSERT_GE(o, 0);
    std::vector<std::pair<int, double>> sights;
    for (const CObservation& node : station.directions)
      if (!node.noDirection) sights.push_back({system.NumberOf(node.target->index), node.direction});
    double z0 = 0.0;
    for (const auto& [to, reading] : sights) z0 += system.HorizontalLine(k, to).azimuth - reading;
    z0 /= static_cast<double>(sights.size());
    for (const CObservation& node : station.directions) {
      const int target = static_cast<int>(node.target->index);
      auto azimuth = [&, target, st](const std::vector<double>& p) {
        const Where a = at(p, st), b = at(p, target);
        return Azimuth(a.x, a.y, b.x, b.y);
      };
      if (!node.noDirection)
        equations.push_back({[=](const std::vector<double>& p) {
                               return (azimuth(p) - z0) * kSecondsPerRadian - p[static_cast<std::size_t>(o)];
                             },
                             node.direction * kSecondsPerRadian, 1.0});
      if (node.distance != 0.0) {
        // Weighted by the line's length at the approximations, as the
        // planar adjustment weighs it.
        const double sigmaCm = 0.2 + 2.0 * system.HorizontalLine(k, system.NumberOf(node.target->index)).metres * 1e-4;
        equations.push_back({[=](const std::vector<double>& p) {
                               const Where a = at(p, st), b = at(p, target);
                               return 100.0 * std::hypot(b.x - a.x, b.y - a.y);
                             },
                             100.0 * node.distance, (sd / sigmaCm) * (sd / sigmaCm)});
      }
    }
  }
  for (const Observation& ob : s.network.Observations()) {
    const int from = static_cast<int>(ob.station), to = static_cast<int>(ob.target);
    const double i = ob.instrumentHeight, v = ob.targetHeight;
    auto shape = [=](const std::vector<double>& p) {
      const Where a = at(p, from), b = at(p, to);
      return std::pair<double, double>{std::hypot(b.x - a.x, b.y - a.y), b.h - a.h};
    };
    if (ob.kind == kZenithAngleKind) {
      equations.push_back({[=](const std::vector<double>& p) {
                             const auto [d, dh] = shape(p);
                             return spatial_terms::ZenithAngle(d, dh, i, v, kRefraction).value * kSecondsPerRadian;
                           },
                           ob.values[0] * kSecondsPerRadian, (sd / sz) * (sd / sz)});
    } else {
      const double sigmaCm = 0.2 + 2.0 * ob.values[0] * 1e-4;
      equations.push_back({[=](const std::vector<double>& p) {
                             const auto [d, dh] = shape(p);
                             return 100.0 * spatial_terms::SlopeDistance(d, dh, i, v).value;
                           },
                           100.0 * ob.values[0], (sd / sigmaCm) * (sd / sigmaCm)});
    }
  }
  ASSERT_EQ(equations.size(), 12u + 3u + 12u + 6u);

  std::vector<std::vector<double>> n(static_cast<std::size_t>(u),
                                     std::vector<double>(static_cast<std::size_t>(u), 0.0));
  std::vector<double> w(static_cast<std::size_t>(u), 0.0);
  double pll = 0.0;
  const std::vector<double> zero(static_cast<std::size_t>(u), 0.0);
  for (const Equation& e : equations) {
    std::vector<double> a(static_cast<std::size_t>(u));
    for (int j = 0; j < u; ++j) {
      std::vector<double> plus = zero, minus = zero;
      plus[static_cast<std::size_t>(j)] = 1e-3;
      minus[static_cast<std::size_t>(j)] = -1e-3;
      a[static_cast<std::size_t>(j)] = (e.computed(plus) - e.computed(minus)) / 2e-3;
    }
    const double l = e.computed(zero) - e.observed;
    pll += e.weight * l * l;
    for (int r = 0; r < u; ++r) {
      w[static_cast<std::size_t>(r)] += e.weight * a[static_cast<std::size_t>(r)] * l;
      for (int c = 0; c < u; ++c)
        n[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] +=
            e.weight * a[static_cast<std::size_t>(r)] * a[static_cast<std::size_t>(c)];
    }
  }
  for (int r = 0; r < u; ++r) {
    // An orientation's W is the sum of its set's terms, zero but for the
    // numerical derivatives' rounding.
    EXPECT_NEAR(system.RightHandSide()[static_cast<std::size_t>(r)], w[static_cast<std::size_t>(r)],
                1e-5 * (1.0 + std::fabs(w[static_cast<std::size_t>(r)])))
        << r;
    for (int c = 0; c <= r; ++c) {
      const double expected = n[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const double scale = std::sqrt(n[static_cast<std::size_t>(r)][static_cast<std::size_t>(r)] *
                                     n[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)]);
      double got = 0.0;
      try {
        got = system.Cofactor(r, c);
      } catch (const std::out_of_range&) {
        got = 0.0;  // outside the pattern
      }
      EXPECT_NEAR(got, expected, 1e-7 * scale) << r << "," << c;
    }
  }
  EXPECT_NEAR(system.Pll(), pll, 1e-9 * pll);
}

// Exact observations from approximations decimetres off: the iteration
// ends on the truth, with nothing left in the residuals.
TEST(SpatialAdjustment, ExactDataFromRoughApproximationsEndOnTheTruth) {
  Survey s = MakeSurvey([](int) { return 0.0; }, 0.4);
  test::RecordingSink messages;
  Settings settings;
  settings.refractionCoefficient = kRefraction;
  SpatialSystem system(s.network, messages, settings);
  ASSERT_TRUE(system.Solve(messages).Done()) << (messages.messages.empty() ? "" : messages.messages.front());
  EXPECT_GT(system.Summary().iterations, 1);
  const SpatialResult result = system.Result();
  ASSERT_EQ(result.points.size(), 4u);
  for (const SpatialEstimate& e : result.points) {
    const TruePoint& t = kPoints[e.station];
    EXPECT_NEAR(e.x, t.x, 1e-6) << e.name;
    EXPECT_NEAR(e.y, t.y, 1e-6) << e.name;
    EXPECT_NEAR(e.h, t.h, 1e-6) << e.name;
    EXPECT_EQ(e.heldXY, t.knownXY);
    EXPECT_EQ(e.heldH, t.knownH);
  }
  EXPECT_LT(result.summary.m0, 1e-4);
  EXPECT_EQ(result.summary.redundancy, 33 - 11);
  ASSERT_EQ(result.checks.observations.size(), 33u);
  EXPECT_TRUE(RedundancyNumbersAddUp(result.checks));
}

// A horizontal distance on a pointing that has its slope distance is that
// slope distance reduced: it does not enter a second time. One on another
// pointing of the same line does.
TEST(SpatialAdjustment, AReducedSlopeDistanceDoesNotEnterTwice) {
  Survey s = MakeSurvey([](int) { return 0.0; }, 0.0);
  auto length = [](int from, int to) {
    return std::hypot(kPoints[to].x - kPoints[from].x, kPoints[to].y - kPoints[from].y);
  };
  CStation& b = *s.stations[1];
  CStation& c = *s.stations[2];
  CStation& d = *s.stations[3];
  d.SetPlanarDistance(length(3, 2), &c);  // D → C has its slope distance
  test::RecordingSink messages;
  SpatialSystem system(s.network, messages, Settings{.refractionCoefficient = kRefraction});
  ASSERT_TRUE(system.Solve(messages).Done());
  EXPECT_EQ(system.Summary().observations, 33);
  c.SetPlanarDistance(length(2, 1), &b);  // C → B has none, nor has the line B – C
  SpatialSystem again(s.network, messages, Settings{.refractionCoefficient = kRefraction});
  ASSERT_TRUE(again.Solve(messages).Done());
  EXPECT_EQ(again.Summary().observations, 34);
}

TEST(SpatialAdjustment, ExactDataChecksAddUp) {
  Survey s = MakeSurvey([](int) { return 0.0; }, 0.4);
  test::RecordingSink messages;
  SpatialSystem system(s.network, messages, Settings{.refractionCoefficient = kRefraction});
  ASSERT_TRUE(system.Solve(messages).Done());
  const SpatialResult result = system.Result();
  ASSERT_EQ(result.checks.observations.size(), 33u);
  EXPECT_TRUE(RedundancyNumbersAddUp(result.checks));
}

// A pointing with a value no survey can have gives no row: the adjustment
// of the others is that of the survey without it (nor does such a slope
// distance stand for the horizontal distance of its pointing).
struct HostilePointing {
  std::string_view kind;
  double value;
  double instrument;
  double target;
};
class HostilePointings : public testing::TestWithParam<HostilePointing> {};

TEST_P(HostilePointings, GiveNoRow) {
  const HostilePointing h = GetParam();
  Survey s = MakeSurvey([](int) { return 0.0; }, 0.2);
  Observation o{.kind = h.kind, .station = s.stations[2]->index, .target = s.stations[3]->index};
  o.values[0] = h.value;
  o.instrumentHeight = h.instrument;
  o.targetHeight = h.target;
  s.network.AddObservation(o);
  test::RecordingSink messages;
  SpatialSystem system(s.network, messages, Settings{.refractionCoefficient = kRefraction});
  ASSERT_TRUE(system.Solve(messages).Done());
  EXPECT_TRUE(messages.messages.empty());
  const SpatialResult result = system.Result();
  EXPECT_EQ(result.summary.observations, 33);
  for (const SpatialEstimate& e : result.points) EXPECT_NEAR(e.h, kPoints[e.station].h, 1e-6) << e.name;
}

constexpr double kNaNValue = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(Values, HostilePointings,
                         testing::Values(HostilePointing{kZenithAngleKind, 0.0, 1.5, 1.5},
                                         HostilePointing{kZenithAngleKind, kPi, 1.5, 1.5},
                                         HostilePointing{kZenithAngleKind, -0.2, 1.5, 1.5},
                                         HostilePointing{kZenithAngleKind, kNaNValue, 1.5, 1.5},
                                         HostilePointing{kZenithAngleKind, 1.57, kInfinity, 1.5},
                                         HostilePointing{kZenithAngleKind, 1.57, 1.5, 1e6},
                                         HostilePointing{kSlopeDistanceKind, -700.0, 1.5, 1.5},
                                         HostilePointing{kSlopeDistanceKind, 0.0, 1.5, 1.5},
                                         HostilePointing{kSlopeDistanceKind, kInfinity, 1.5, 1.5},
                                         HostilePointing{kSlopeDistanceKind, kNaNValue, 1.5, 1.5},
                                         HostilePointing{kSlopeDistanceKind, 700.0, -kInfinity, 1.5},
                                         HostilePointing{kSlopeDistanceKind, 700.0, 1.5, -kInfinity}));

// A point sighted by a zenith angle and a slope distance alone has no
// azimuth: the normals cannot be solved, and the message names it.
TEST(SpatialAdjustment, APointWithoutAzimuthIsNamed) {
  Survey s = MakeSurvey([](int) { return 0.0; }, 0.0);
  CStation* e = s.network.GetPlanarStation("E", false);
  e->coord.Set(1300.0, 1500.0, 0.0);
  e->hasApproxXY = true;
  for (const std::string_view kind : {kZenithAngleKind, kSlopeDistanceKind}) {
    Observation o{.kind = kind, .station = s.stations[0]->index, .target = e->index};
    o.values[0] = kind == kZenithAngleKind ? 1.55 : 585.0;
    o.instrumentHeight = 1.5;
    o.targetHeight = 1.5;
    s.network.AddObservation(o);
  }
  test::RecordingSink messages;
  SpatialSystem system(s.network, messages, Settings{.refractionCoefficient = kRefraction});
  const Outcome outcome = system.Solve(messages);
  EXPECT_EQ(outcome.ending, Ending::kUnsolvable);
  EXPECT_EQ(outcome.subject, "E");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages.front(), "三维网法方程无法求解，E点的坐标或高程没有足够的观测确定，请检查数据");
  const SpatialResult result = system.Result();
  EXPECT_TRUE(result.checks.observations.empty());
  for (const SpatialEstimate& p : result.points) {
    if (!p.heldXY) {
      EXPECT_TRUE(std::isnan(p.x)) << p.name;
    }
  }
}

// The checks with a blunder: a zenith angle 40″ off is the largest |w|.
TEST(SpatialAdjustment, AZenithAngleBlunderHasTheLargestW) {
  const int blundered = 12 + 3 + 3;  // the zenith angle A → D
  Survey s =
      MakeSurvey([&](int n) { return Scatter(n) * 0.1 + (n == blundered ? 40.0 / kSecondsPerRadian : 0.0); }, 0.1);
  test::RecordingSink messages;
  SpatialSystem system(s.network, messages, Settings{.refractionCoefficient = kRefraction});
  ASSERT_TRUE(system.Solve(messages).Done());
  const SpatialResult result = system.Result();
  const ObservationCheck* largest = nullptr;
  for (const ObservationCheck& c : result.checks.observations)
    if (!c.uncontrolled && (!largest || std::fabs(c.w) > std::fabs(largest->w))) largest = &c;
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->kind, kZenithAngleCheck);
  EXPECT_TRUE(largest->flagged);
}

bench::GeneratedSpatialNetwork ApproximatedSurvey(int points, std::uint64_t seed) {
  bench::SpatialNetworkSpec spec;
  spec.planar.points = points;
  spec.planar.seed = seed;
  return bench::GenerateApproximatedSpatialNetwork(spec);
}

// Generated networks of realistic terrain, heights, refraction scattered
// round the assumed coefficient and noise of the a-priori precision: the
// adjusted X, Y and H within their errors of the truth, error/MP and
// error/MH of RMS close to 1. The errors of a network's heights are
// strongly correlated (a few known heights carry them all), so one network
// is a few samples of them, not a thousand: the ratios are pooled over
// several networks, and each network's m0 and test are checked alone.
// Smaller networks are more of them: over 60 networks of 200 points the
// ratios came to 0.973 and 0.994, over six of them anywhere from 0.92 to
// 1.12.
#ifdef VARO_SANITIZE
constexpr int kGeneratedPoints = 300;
constexpr std::uint64_t kGeneratedNetworks = 12;
#else
constexpr int kGeneratedPoints = 1000;
constexpr std::uint64_t kGeneratedNetworks = 6;
#endif

TEST(SpatialAdjustment, GeneratedNetworksAreTrueAgainstTheirTruth) {
  double planSquares = 0.0, heightSquares = 0.0;
  int plan = 0, height = 0;
  for (std::uint64_t seed = 21; seed < 21 + kGeneratedNetworks; ++seed) {
    const bench::SpatialNetworkSpec spec;
    bench::GeneratedSpatialNetwork generated = ApproximatedSurvey(kGeneratedPoints, seed);
    CNetwork& network = generated.network;
    test::RecordingSink messages;
    Settings settings;
    settings.refractionCoefficient = spec.assumedRefraction;
    SpatialSystem system(network, messages, settings);
    ASSERT_TRUE(system.Solve(messages).Done()) << (messages.messages.empty() ? "" : messages.messages.front());
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
    const SpatialResult result = system.Result();
    EXPECT_TRUE(result.summary.converged);
    EXPECT_NEAR(result.summary.m0, spec.planar.sigmaDirectionSeconds, 0.1 * spec.planar.sigmaDirectionSeconds);
    EXPECT_TRUE(RedundancyNumbersAddUp(result.checks));

    double planHere = 0.0, heightHere = 0.0;
    int planCount = 0, heightCount = 0;
    for (const bench::TrueSpatialPoint& t : generated.truth) {
      const CStation* s = network.FindStation(t.name);
      ASSERT_NE(s, nullptr);
      const int k = system.NumberOf(s->index);
      ASSERT_NE(k, SpatialSystem::kNotTaking) << t.name;
      const SpatialEstimate& e = result.points[static_cast<std::size_t>(k)];
      if (!e.heldXY) {
        const double ratio = std::hypot(e.x - t.x, e.y - t.y) / e.mp;
        planHere += ratio * ratio;
        ++planCount;
        EXPECT_LT(ratio, 5.0) << t.name;
      }
      if (!e.heldH) {
        const double ratio = (e.h - t.h) / e.mh;
        heightHere += ratio * ratio;
        ++heightCount;
        EXPECT_LT(std::fabs(ratio), 5.0) << t.name;
      }
    }
    EXPECT_GT(planCount, kGeneratedPoints * 9 / 10);
    std::cout << "3D, " << kGeneratedPoints << " points, seed " << seed << ": m0 " << result.summary.m0
              << "″, RMS error/MP " << std::sqrt(planHere / planCount) << ", RMS error/MH "
              << std::sqrt(heightHere / heightCount) << "\n";
    planSquares += planHere;
    heightSquares += heightHere;
    plan += planCount;
    height += heightCount;
  }
  const double planRms = std::sqrt(planSquares / plan), heightRms = std::sqrt(heightSquares / height);
  std::cout << "3D, pooled: RMS error/MP " << planRms << " over " << plan << ", RMS error/MH " << heightRms << " over "
            << height << "\n";
  EXPECT_NEAR(planRms, 1.0, 0.1);
  EXPECT_NEAR(heightRms, 1.0, 0.12);
}

// The rows and checks shared among threads give the results of one thread
// to the bit. The rows are recorded 1,024 points at a time: more points
// than that give each thread some.
TEST(SpatialAdjustment, ThreadsChangeNoBit) {
#ifdef VARO_SANITIZE
  const bench::GeneratedSpatialNetwork generated = ApproximatedSurvey(300, 9);
#else
  const bench::GeneratedSpatialNetwork generated = ApproximatedSurvey(2200, 9);
#endif
  test::RecordingSink messages;
  std::vector<SpatialResult> results;
  for (const int threads : {1, 2, 3}) {
    SpatialSystem system(generated.network, messages, Settings{}, DefaultSpatialKinds(), threads);
    ASSERT_TRUE(system.Solve(messages).Done());
    results.push_back(system.Result());
  }
  for (const SpatialResult& r : results) {
    ASSERT_EQ(r.points.size(), results.front().points.size());
    ASSERT_EQ(r.checks.observations.size(), results.front().checks.observations.size());
    EXPECT_EQ(r.summary.m0, results.front().summary.m0);
    for (std::size_t i = 0; i < r.points.size(); ++i) {
      EXPECT_EQ(r.points[i].x, results.front().points[i].x);
      EXPECT_EQ(r.points[i].h, results.front().points[i].h);
      EXPECT_EQ(r.points[i].mh, results.front().points[i].mh);
    }
    for (std::size_t i = 0; i < r.checks.observations.size(); ++i) {
      EXPECT_EQ(r.checks.observations[i].w, results.front().checks.observations[i].w);
      EXPECT_EQ(r.checks.observations[i].target, results.front().checks.observations[i].target);
    }
  }
}

// The approximate heights carried along the zenith angles lie within a few
// centimetres of the truth, every point reached.
TEST(SpatialHeights, CarriedHeightsLieNearTheTruth) {
  const bench::GeneratedSpatialNetwork generated = ApproximatedSurvey(150, 4);
  const std::vector<double> heights =
      ApproximateSpatialHeights(generated.network, bench::SpatialNetworkSpec{}.assumedRefraction);
  for (const bench::TrueSpatialPoint& t : generated.truth) {
    const CStation* s = generated.network.FindStation(t.name);
    ASSERT_FALSE(std::isnan(heights[s->index])) << t.name;
    EXPECT_NEAR(heights[s->index], t.h, 0.1) << t.name;
  }
}

}  // namespace
}  // namespace varo
