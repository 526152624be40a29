// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/adjust_network.h"
#include "adjust/planar_system.h"
#include "adjust/solver_path.h"
#include "core/angles.h"
#include "planar_test_network.h"
#include "sparse/packed_solver.h"
#include "sparse/packed_triangle.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::Noise;
using test::PlanarTestNetwork;
using test::RecordingSink;

const std::vector<std::string> kNewPoints = {"P1", "P2", "P3", "P4"};

struct Accuracy {
  double directionSeconds = 0.0;  // amplitude of the noise on every reading
  double distanceMetres = 0.0;    // and on every distance
};

// Two known and four new stations; 20 directions in 6 sets, 10 lines with
// distances of which one joins the two known stations. p2Orientation turns
// the readings of the largest set.
void SurveyNetwork(PlanarTestNetwork& t, Accuracy accuracy = {}, double p2Orientation = 2.9) {
  t.Known("K1", 3000.0, 5000.0);
  t.Known("K2", 3400.0, 5900.0);
  t.Unknown("P1", 3600.0, 5300.0);
  t.Unknown("P2", 3200.0, 5550.0);
  t.Unknown("P3", 2600.0, 5450.0);
  t.Unknown("P4", 3700.0, 5750.0);
  const struct {
    const char* from;
    double orientation;
    std::vector<const char*> targets;
  } sets[] = {
      {"K1", 0.4, {"P2", "K2", "P3", "P1"}}, {"K2", 1.7, {"K1", "P4", "P2"}},
      {"P1", 5.1, {"K1", "P4", "P2"}},       {"P2", p2Orientation, {"K1", "P1", "K2", "P4", "P3"}},
      {"P3", 0.8, {"K1", "P2"}},             {"P4", 3.3, {"K2", "P1", "P2"}},
  };
  Noise noise(42);
  for (const auto& set : sets) {
    for (const char* target : set.targets) {
      const double dn = noise.Uniform(accuracy.directionSeconds);
      const double sn = noise.Uniform(accuracy.distanceMetres);
      t.Observe(set.from, target, set.orientation, true, dn, sn);
    }
  }
}

NetworkAdjustment<PlanarSystem> Adjust(PlanarTestNetwork& t, MessageSink& messages) {
  t.Approximate(messages);
  return AdjustNetwork<PlanarSystem>(t.network, messages);
}

TEST(PlanarAdjustment, ExactObservationsGiveTheTrueCoordinates) {
  PlanarTestNetwork t;
  SurveyNetwork(t);
  // The distance measured back from P2 to K1 is 1 m off; the line was
  // already measured from K1, so this one is dropped.
  t.Station("P2").FindPlanarObservation(&t.Station("K1"))->distance += 1.0;
  const double sigmaApriori = t.network.sigmaDirection;
  RecordingSink sink;
  const auto a = Adjust(t, sink);

  EXPECT_TRUE(sink.messages.empty());
  for (const std::string& name : kNewPoints) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(a.adjusted.X(t.Station(name)), t.TrueX(name), 1e-4);
    EXPECT_NEAR(a.adjusted.Y(t.Station(name)), t.TrueY(name), 1e-4);
  }
  EXPECT_LT(a.result->summary.m0, 1e-3);
  EXPECT_EQ(t.network.sigmaDirection, sigmaApriori);  // the a-priori error stays what was read
  // The dropped copy keeps what was measured and is unused: the line was used from K1.
  const CObservation& back = *t.Station("P2").FindPlanarObservation(&t.Station("K1"));
  EXPECT_EQ(back.distance, t.TrueDistance("P2", "K1") + 1.0);
  EXPECT_TRUE(a.adjusted.UnusedDistance(t.Station("P2"), t.Station("K1")));
  EXPECT_FALSE(a.adjusted.UnusedDistance(t.Station("K1"), t.Station("P2")));
  EXPECT_EQ(t.Station("K1").FindPlanarObservation(&t.Station("K2"))->distance,
            t.TrueDistance("K1", "K2"));  // between known points: kept, never used

  const AdjustmentSummary& summary = a.result->summary;
  EXPECT_TRUE(summary.adjusted);
  EXPECT_EQ(summary.observations, 20 + 9);
  EXPECT_EQ(summary.unknowns, 8 + 6);  // coordinates and orientations
  EXPECT_EQ(summary.redundancy, 15);
}

// K1 measures the distance to P4 but reads no direction to it, and so does
// P3, whose set sights neither P4 nor is sighted by it: each line is a
// distance, not a direction of 0°, in the approximation and in the normal
// equations of either storage (the sparse pattern joins P3 and P4 for it).
TEST(PlanarAdjustment, ADistanceWithoutDirectionIsADistanceOnly) {
  for (const SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    SCOPED_TRACE(path == SolverPath::kPacked ? "packed" : "sparse");
    PlanarTestNetwork t;
    SurveyNetwork(t);
    t.ObserveDistance("K1", "P4");
    t.ObserveDistance("P3", "P4");
    RecordingSink sink;
    t.Approximate(sink);
    EXPECT_NEAR(t.Station("P4").coord.x, t.TrueX("P4"), 1e-3);
    EXPECT_NEAR(t.Station("P4").coord.y, t.TrueY("P4"), 1e-3);
    const auto a = AdjustNetwork<PlanarSystem>(t.network, sink, path);

    EXPECT_TRUE(sink.messages.empty());
    for (const std::string& name : kNewPoints) {
      SCOPED_TRACE(name);
      EXPECT_NEAR(a.adjusted.X(t.Station(name)), t.TrueX(name), 1e-4);
      EXPECT_NEAR(a.adjusted.Y(t.Station(name)), t.TrueY(name), 1e-4);
    }
    EXPECT_LT(a.result->summary.m0, 1e-3);
    const AdjustmentSummary& summary = a.result->summary;
    EXPECT_EQ(summary.observations, 20 + 9 + 2);  // two more distances, no more directions
    EXPECT_EQ(summary.redundancy, 17);
  }
}

// Σ p·v² from the adjusted coordinates themselves: the orientation of each
// set is the mean of its (azimuth − reading), distances are weighted as
// the a-priori precision says.
double WeightedResidualSquares(const AdjustedNetwork& adjusted, double sigmaDirectionApriori) {
  const CNetwork& network = adjusted.Network();
  double sum = 0.0;
  for (const CStation& s : network.Stations()) {
    std::vector<double> d;
    for (const CObservation& o : s.directions) {
      double v = Azimuth(adjusted.X(s), adjusted.Y(s), adjusted.X(*o.target), adjusted.Y(*o.target)) - o.direction;
      if (!d.empty()) v += std::round((d.front() - v) / kTwoPi) * kTwoPi;
      d.push_back(v);
    }
    double mean = 0.0;
    for (double v : d) mean += v / static_cast<double>(d.size());
    for (double v : d) sum += std::pow((v - mean) * kSecondsPerRadian, 2);
    for (const CObservation& o : s.directions) {
      if (o.distance == 0.0 || adjusted.UnusedDistance(s, *o.target) || (s.isKnownXY && o.target->isKnownXY)) continue;
      const double length = std::hypot(adjusted.X(*o.target) - adjusted.X(s), adjusted.Y(*o.target) - adjusted.Y(s));
      const double sigmaCm = length * network.sigmaDistPpm * 1e-4 + network.sigmaDistConst * 0.1;
      sum += std::pow(sigmaDirectionApriori / sigmaCm, 2) * std::pow((length - o.distance) * 100.0, 2);
    }
  }
  return sum;
}

TEST(PlanarAdjustment, NoisySolutionSatisfiesTheNormalEquations) {
  PlanarTestNetwork t;
  SurveyNetwork(t, {.directionSeconds = 3.0, .distanceMetres = 0.004});
  const double sigmaApriori = t.network.sigmaDirection;
  RecordingSink sink;
  t.Approximate(sink);
  PlanarSystem system(t.network, sink, SolverPath::kPacked);
  const int n = 8;
  ASSERT_EQ(system.CoordinateUnknowns(), n);
  double scale = 0.0;
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::fabs(system.RightHandSide()[i]));
  ASSERT_GT(scale, 1.0);  // the noise gives the system something to do
  EXPECT_TRUE(system.Solve(sink));
  const AdjustedNetwork adjusted(t.network, std::make_shared<const PlanarResult>(system.Result()));
  const AdjustmentSummary& summary = adjusted.PlanarSummary();
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_GT(summary.iterations, 1);
  EXPECT_TRUE(summary.converged);

  // At the least-squares solution the observation equations linearised
  // there leave nothing to correct: W = AᵀP·l vanishes.
  const double m0 = summary.m0;
  CNetwork solution = t.network.Clone();
  for (CStation& s : solution.Stations()) s.coord = adjusted.Coord(*t.network.FindStation(s.name));
  PlanarSystem there(solution, sink, SolverPath::kPacked);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(there.RightHandSide()[i], 0.0, 1e-6 * scale) << "row " << i;
  // Solved again, they do not move the points.
  PackedTriangle normals = there.PackedNormals();
  std::vector<double> x(n, 0.0);
  SolveNormals(normals, there.RightHandSide(), x, there.Pll());
  for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], 0.0, 1e-4) << "column " << i;  // cm

  EXPECT_GT(m0, 0.3);
  EXPECT_LT(m0, 5.0);
  EXPECT_NEAR(m0 * m0 * 15, WeightedResidualSquares(adjusted, sigmaApriori), 0.01 * m0 * m0 * 15);

  for (const std::string& name : kNewPoints) {
    SCOPED_TRACE(name);
    const PlanarEstimate& p = *adjusted.PlanarOf(t.Station(name));
    EXPECT_NEAR(p.x, t.TrueX(name), 0.02);
    EXPECT_NEAR(p.y, t.TrueY(name), 0.02);
    EXPECT_NEAR(std::pow(p.mp, 2), p.ellipseE * p.ellipseE + p.ellipseF * p.ellipseF, 1e-12 * std::pow(p.mp, 2));
    EXPECT_GE(p.ellipseE, p.ellipseF);
    EXPECT_GT(p.ellipseF, 0.0);
    EXPECT_GT(p.ellipseAzimuth, -kHalfPi);
    EXPECT_LT(p.ellipseAzimuth, kHalfPi);
  }
}

// Turning every reading of one set by the same angle turns its orientation
// and nothing else, also when the set's orientation lies on north (some
// azimuth − reading just below 2π, others just above 0) or a reading lies
// just below a full turn.
TEST(PlanarAdjustment, TurningTheReadingsOfASetChangesNothing) {
  const Accuracy accuracy{.directionSeconds = 3.0, .distanceMetres = 0.004};
  PlanarTestNetwork reference;
  SurveyNetwork(reference, accuracy);
  RecordingSink sink;
  const auto expected = Adjust(reference, sink);

  PlanarTestNetwork probe;
  SurveyNetwork(probe);
  const double justBelowFullTurn = probe.TrueAzimuth("P2", "P1") + 0.005;
  for (double orientation : {0.0, justBelowFullTurn, kPi}) {
    SCOPED_TRACE(orientation);
    PlanarTestNetwork t;
    SurveyNetwork(t, accuracy, orientation);
    if (orientation == 0.0) {
      int above = 0;
      for (const CObservation& o : t.Station("P2").directions)
        if (t.TrueAzimuth("P2", o.target->name) - o.direction > 0) ++above;
      ASSERT_GT(above, 0);
      ASSERT_LT(above, 5);
    }
    const auto a = Adjust(t, sink);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_NEAR(a.result->summary.m0, expected.result->summary.m0, 1e-6);
    for (const std::string& name : kNewPoints) {
      EXPECT_NEAR(a.adjusted.X(t.Station(name)), expected.adjusted.X(reference.Station(name)), 1e-7) << name;
      EXPECT_NEAR(a.adjusted.Y(t.Station(name)), expected.adjusted.Y(reference.Station(name)), 1e-7) << name;
    }
  }
}

TEST(PlanarAdjustment, ASetOfOneDirectionAddsNothing) {
  auto build = [](PlanarTestNetwork& t, bool p3SeesK1Again) {
    t.Known("K1", 3000.0, 5000.0);
    t.Known("K2", 3400.0, 5900.0);
    t.Unknown("P1", 3600.0, 5300.0);
    t.Unknown("P3", 2600.0, 5450.0);
    for (const char* target : {"K2", "P1", "P3"}) t.Observe("K1", target, 0.4);
    for (const char* target : {"P3", "P1"}) t.Observe("K2", target, 1.2);
    if (p3SeesK1Again) t.Observe("P3", "K1", 0.7, false);
    RecordingSink sink;
    t.Approximate(sink);
    return std::make_unique<PlanarSystem>(t.network, sink, SolverPath::kPacked);
  };
  PlanarTestNetwork withoutNetwork, withNetwork;
  const auto without = build(withoutNetwork, false);
  const auto with = build(withNetwork, true);
  EXPECT_EQ(with->SetCount(), without->SetCount() + 1);
  const int n = with->CoordinateUnknowns();
  ASSERT_EQ(n, without->CoordinateUnknowns());
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(with->RightHandSide()[i], without->RightHandSide()[i], 1e-9) << i;
    for (int j = 0; j <= i; ++j)
      EXPECT_NEAR(with->PackedNormals()(i, j), without->PackedNormals()(i, j), 1e-9) << i << ", " << j;
  }
}

TEST(PlanarAdjustment, WithoutRedundancyTheCoordinatesAreSolvedButNotTheirPrecision) {
  PlanarTestNetwork t;
  t.Known("K1", 3000.0, 5000.0);
  t.Known("K2", 3400.0, 5900.0);
  t.Unknown("P1", 3600.0, 5300.0);
  t.Observe("K1", "K2", 0.4);
  t.Observe("K1", "P1", 0.4);
  RecordingSink sink;
  const auto a = Adjust(t, sink);

  EXPECT_EQ(sink.messages, std::vector<std::string>{Text(TextId::kPlanarNoRedundancy)});
  const CStation& p1 = t.Station("P1");
  EXPECT_NEAR(a.adjusted.X(p1), 3600.0, 1e-6);
  EXPECT_NEAR(a.adjusted.Y(p1), 5300.0, 1e-6);
  EXPECT_TRUE(std::isnan(a.adjusted.Mp(p1)));
  EXPECT_TRUE(std::isnan(a.adjusted.EllipseE(p1)));
  EXPECT_TRUE(std::isnan(a.adjusted.EllipseF(p1)));
  EXPECT_EQ(a.result->summary.redundancy, 0);
  EXPECT_TRUE(std::isnan(a.result->summary.m0));
}

void ExpectUnsolved(const NetworkAdjustment<PlanarSystem>& a) {
  const AdjustedNetwork& adjusted = a.adjusted;
  EXPECT_TRUE(std::isnan(adjusted.PlanarSummary().m0));
  for (const CStation& s : adjusted.Network().Stations()) {
    if (s.isKnownXY) {
      EXPECT_EQ(adjusted.X(s), s.given.x) << s.name;
      continue;
    }
    EXPECT_TRUE(std::isnan(adjusted.X(s))) << s.name;
    EXPECT_TRUE(std::isnan(adjusted.Y(s))) << s.name;
    EXPECT_TRUE(std::isnan(adjusted.Mp(s))) << s.name;
    EXPECT_TRUE(std::isnan(adjusted.EllipseE(s))) << s.name;
  }
}

TEST(PlanarAdjustment, CoincidentStationsAreLeftOutAndNamed) {
  PlanarTestNetwork t;
  SurveyNetwork(t);
  // P5 and P6 are sighted from P4 on the same reading at the same
  // distance, so the traversal puts them on one spot, and the line between
  // them has no finite equation.
  t.Unknown("P5", 3750.0, 5650.0);
  t.Unknown("P6", 3750.0, 5650.0);
  t.Observe("P4", "P5", 3.3);
  t.Observe("P4", "P6", 3.3);
  t.Observe("P5", "P6", 3.3, false);
  RecordingSink sink;
  const auto a = Adjust(t, sink);

  EXPECT_EQ(sink.messages, (std::vector<std::string>{adjust_messages::CoincidentLines({{"P5", "P6"}})}));
  EXPECT_EQ(a.result->summary.observations, 22 + 11);  // the directions and distances of P5 and P6 left out
  EXPECT_TRUE(std::isfinite(a.result->summary.m0));
}

TEST(PlanarAdjustment, APointSightedOnceWithoutADistanceIsNotLocated) {
  PlanarTestNetwork t;
  SurveyNetwork(t);
  t.Unknown("P5", 3750.0, 5650.0);
  t.Observe("P4", "P5", 3.3, false);
  RecordingSink sink;
  const auto a = Adjust(t, sink);

  EXPECT_FALSE(t.Station("P5").hasApproxXY);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(std::isfinite(a.result->summary.m0));
}

TEST(PlanarAdjustment, OneKnownPointLeavesTheRotationFree) {
  PlanarTestNetwork t;
  SurveyNetwork(t);
  t.Station("K2").isKnownXY = false;
  RecordingSink sink;
  const auto a = Adjust(t, sink);

  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0], Text(TextId::kTooFewKnownPoints));
  // The one held point is named with what the network lacks.
  EXPECT_EQ(sink.messages[1], adjust_messages::PlanarDatumLacks("K1", false));
  ExpectUnsolved(a);
}

}  // namespace
}  // namespace varo
