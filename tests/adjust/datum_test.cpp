// SPDX-License-Identifier: Apache-2.0
// What holds a network: all its known points, or a choice of them; and
// what a network that lacks a datum element is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "adjust/adjust_messages.h"
#include "adjust/azimuths.h"
#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "core/angles.h"
#include "planar_test_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

// Three known points and two new ones, every line with a direction at each
// end and a distance, exact.
test::PlanarTestNetwork Braced() {
  test::PlanarTestNetwork net;
  net.Known("A", 1000.0, 1000.0);
  net.Known("B", 1100.0, 1800.0);
  net.Known("C", 1900.0, 1500.0);
  net.Unknown("P", 1700.0, 1200.0);
  net.Unknown("Q", 1650.0, 1900.0);
  // Each station's set has an orientation of its own.
  const std::map<std::string, double> orientation{{"A", 0.7}, {"B", 2.3}, {"C", 4.1}, {"P", 1.3}, {"Q", 5.9}};
  const char* lines[][2] = {{"A", "P"}, {"A", "B"}, {"B", "Q"}, {"P", "Q"}, {"P", "C"}, {"Q", "C"}, {"A", "Q"}};
  for (const auto& line : lines) {
    net.Observe(line[0], line[1], orientation.at(line[0]));
    net.Observe(line[1], line[0], orientation.at(line[1]), false);
  }
  test::RecordingSink approximation;
  net.Approximate(approximation);
  return net;
}

TEST(Datum, ChosenPointsHoldOnlyThemselvesAndTheOthersAreAdjusted) {
  test::PlanarTestNetwork net = Braced();
  // C given 4 cm off its true place: held, it strains the network; left
  // free on A and B, the exact observations put it back.
  CStation& c = net.Station("C");
  c.given.SetXY(1900.04, 1500.0);
  c.coord.SetXY(1900.04, 1500.0);
  test::RecordingSink messages;
  const Datum onAB{
      .kind = Datum::Kind::kChosenPoints, .fixed = {net.Station("A").index, net.Station("B").index}, .weighted = {}};
  PlanarSystem free(net.network, messages, SolverPath::kPacked, DefaultPlanarKinds(), onAB);
  ASSERT_TRUE(free.Solve(messages).Done()) << (messages.messages.empty() ? "" : messages.messages.back());
  const PlanarResult result = free.Result();
  ASSERT_EQ(result.points.size(), 3u);  // C, P and Q
  for (const PlanarEstimate& e : result.points) {
    EXPECT_NEAR(e.x, net.TrueX(e.name), 1e-6) << e.name;
    EXPECT_NEAR(e.y, net.TrueY(e.name), 1e-6) << e.name;
  }
  EXPECT_LT(result.summary.m0, 1e-3);

  PlanarSystem held(net.network, messages, SolverPath::kPacked);
  ASSERT_TRUE(held.Solve(messages).Done());
  EXPECT_EQ(held.Result().points.size(), 2u);
  EXPECT_GT(held.Summary().m0, 1.0);
}

TEST(Datum, OneHeldPointLacksTheOrientation) {
  test::PlanarTestNetwork net = Braced();
  test::RecordingSink messages;
  PlanarSystem system(net.network, messages, SolverPath::kSparse, DefaultPlanarKinds(),
                      {.kind = Datum::Kind::kChosenPoints, .fixed = {net.Station("A").index}, .weighted = {}});
  const Outcome outcome = system.Solve(messages);
  EXPECT_EQ(outcome.ending, Ending::kUnsolvable);
  EXPECT_EQ(outcome.subject, "A");
  ASSERT_FALSE(messages.messages.empty());
  EXPECT_EQ(messages.messages.back(), adjust_messages::PlanarDatumLacks("A", false));
}

// Held by A alone, the network's orientation comes from an azimuth of AB
// observed 5″ clockwise of the true one and far more precise than the
// directions: every point, B included, is the truth turned 5″ about A.
TEST(Datum, AnObservedAzimuthOrientsANetworkHeldByOnePoint) {
  test::PlanarTestNetwork net = Braced();
  const double turn = 5.0 / kSecondsPerRadian;
  Observation azimuth;
  azimuth.kind = kAzimuthKind;
  azimuth.station = net.Station("A").index;
  azimuth.target = net.Station("B").index;
  azimuth.values[0] = net.TrueAzimuth("A", "B") + turn;
  azimuth.covariance[0] = std::pow(0.001 / kSecondsPerRadian, 2);
  net.network.AddObservation(azimuth);

  for (const SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    test::RecordingSink messages;
    PlanarSystem system(net.network, messages, path, DefaultPlanarKinds(),
                        {.kind = Datum::Kind::kChosenPoints, .fixed = {net.Station("A").index}, .weighted = {}});
    ASSERT_TRUE(system.Solve(messages).Done());
    const PlanarResult result = system.Result();
    ASSERT_EQ(result.points.size(), 4u);  // B, C, P and Q
    for (const PlanarEstimate& e : result.points) {
      const double length = net.TrueDistance("A", e.name);
      const double bearing = net.TrueAzimuth("A", e.name) + turn;
      EXPECT_NEAR(e.x, net.TrueX("A") + length * std::cos(bearing), 1e-6) << e.name;
      EXPECT_NEAR(e.y, net.TrueY("A") + length * std::sin(bearing), 1e-6) << e.name;
    }
    // Checked with A's observations, after its sights.
    const auto& checks = result.checks.observations;
    const auto checked =
        std::find_if(checks.begin(), checks.end(), [](const ObservationCheck& c) { return c.kind == kAzimuthCheck; });
    ASSERT_NE(checked, checks.end());
    EXPECT_EQ(checked->station, "A");
    EXPECT_EQ(checked->target, "B");
    EXPECT_LT(std::fabs(checked->residual), 1e-3);
    EXPECT_EQ(std::next(checked)->station, "B");
  }
}

TEST(Datum, APartNoHeldPointTiesIsNamedWhole) {
  test::RecordingSink messages;
  CNetwork network;
  const auto station = [&](const char* name, bool known, double h) {
    CStation& s = *network.GetLevellingStation(name, known);
    s.hasApproxH = true;
    s.coord.h = h;
    if (known) s.given.h = h;
    return &s;
  };
  CStation* a = station("A", true, 100.0);
  CStation* b = station("B", false, 101.0);
  CStation* e = station("E", false, 50.0);
  CStation* f = station("F", false, 51.0);
  a->SetLevellingObservation(1.0, 1.0, b);
  b->SetLevellingObservation(1.0, -1.001, a);
  e->SetLevellingObservation(1.0, 1.0, f);
  LevellingSystem system(network, messages, SolverPath::kPacked);
  const Outcome outcome = system.Solve(messages);
  EXPECT_EQ(outcome.ending, Ending::kUnsolvable);
  EXPECT_EQ(outcome.subject, "E、F");
  EXPECT_EQ(messages.messages.back(), adjust_messages::LevellingUnsolvable("E、F"));
}

TEST(Datum, KindsNotTakenYetAreRefused) {
  test::PlanarTestNetwork net = Braced();
  test::RecordingSink messages;
  for (const Datum::Kind kind :
       {Datum::Kind::kWeightedControl, Datum::Kind::kMinimalConstraints, Datum::Kind::kInnerConstraints}) {
    Datum datum;
    datum.kind = kind;
    EXPECT_THROW(PlanarSystem(net.network, messages, SolverPath::kPacked, DefaultPlanarKinds(), datum),
                 std::invalid_argument);
    EXPECT_THROW(LevellingSystem(net.network, messages, SolverPath::kPacked, datum), std::invalid_argument);
  }
}

}  // namespace
}  // namespace varo
