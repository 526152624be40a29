// SPDX-License-Identifier: Apache-2.0
#include "adjust/approx_coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "core/angles.h"
#include "planar_test_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

int KnownXYCount(const CNetwork& network) {
  int count = 0;
  for (const CStation& s : network.Stations()) count += s.isKnownXY;
  return count;
}

using test::PlanarTestNetwork;
using test::RecordingSink;

constexpr double kTight = 1e-6;  // m; exact observations

std::vector<std::string> Located(const CNetwork& network) {
  std::vector<std::string> names;
  for (const CStation& s : network.Stations())
    if (s.hasApproxXY) names.push_back(s.name);
  return names;
}

TEST(ComputeApproxCoordinates, StartsAtTheFirstStationWithDirections) {
  PlanarTestNetwork t;
  t.Unknown("A", 500, 500);
  t.Known("K1", 0, 0);  // known, but observes nothing
  t.Unknown("B", 800, 900);
  t.Unknown("C", 100, 900);
  t.Observe("A", "B", 0.3);
  t.Observe("A", "C", 0.3);
  t.Observe("C", "B", 1.1);
  ComputeApproxCoordinates(t.network);

  // Known-first order puts K1 ahead, but it has no list: A starts at the
  // local origin and its first line runs along local +X.
  EXPECT_EQ(t.network.FirstStation().name, "K1");
  EXPECT_FALSE(t.Station("K1").hasApproxXY);
  EXPECT_EQ(t.Station("A").coord.x, 10000.0);
  EXPECT_EQ(t.Station("A").coord.y, 10000.0);
  EXPECT_EQ(t.Station("B").coord.x, 10000.0 + t.TrueDistance("A", "B"));
  EXPECT_EQ(t.Station("B").coord.y, 10000.0);
  // C keeps its true position relative to A and B in the local frame.
  const double turn = Azimuth(10000, 10000, t.Station("B").coord.x, 10000) - t.TrueAzimuth("A", "B");
  const double ac = t.TrueDistance("A", "C");
  EXPECT_NEAR(t.Station("C").coord.x, 10000.0 + ac * std::cos(t.TrueAzimuth("A", "C") + turn), kTight);
  EXPECT_NEAR(t.Station("C").coord.y, 10000.0 + ac * std::sin(t.TrueAzimuth("A", "C") + turn), kTight);
}

TEST(ComputeApproxCoordinates, FirstObserverTakenFromTheQueueWins) {
  PlanarTestNetwork t;
  t.Unknown("S", 0, 0);
  t.Unknown("A", 0, 300);
  t.Unknown("B", 300, 0);
  t.Unknown("C", 300, 300);
  t.Observe("S", "A", 0.0);
  t.Observe("S", "B", 0.0);
  t.Observe("A", "S", 2.0);
  t.Observe("A", "C", 2.0, true, 0.0, 0.50);  // 50 cm too long
  t.Observe("B", "S", 4.0);
  t.Observe("B", "C", 4.0);  // exact, but B comes second
  ComputeApproxCoordinates(t.network);

  // Local frame: S at the origin, S→A along +X, so C lies 300 m on from A
  // at a right angle; A's long distance is the one used.
  const CStation& a = t.Station("A");
  const CStation& c = t.Station("C");
  EXPECT_NEAR(std::hypot(c.coord.x - a.coord.x, c.coord.y - a.coord.y), 300.50, kTight);
}

TEST(ComputeApproxCoordinates, AStationWithoutLocatedTargetWaitsItsTurn) {
  PlanarTestNetwork t;
  t.Unknown("S", 0, 0);
  t.Unknown("X", 0, 400);
  t.Unknown("A", 400, 0);
  t.Unknown("B", 400, 400);
  t.Unknown("C", 800, 800);
  t.Unknown("Y", -500, 0);
  t.Unknown("Z", -900, 0);
  t.Unknown("W", -300, 300);
  t.Observe("S", "X", 0.5);  // first line: X is queued first
  t.Observe("S", "A", 0.5);
  t.Observe("S", "W", 0.5);
  t.Observe("X", "B", 1.0);  // X sees neither S nor anything located yet
  t.Observe("X", "C", 1.0);
  t.Observe("A", "S", 2.0);
  t.Observe("A", "B", 2.0);
  t.Observe("W", "Y", 3.0);  // W never sees a located station
  t.Observe("Y", "Z", 3.0);
  ComputeApproxCoordinates(t.network);

  // X waited aside until A had located B; then X located C. W waits for
  // ever: nothing it sights is ever located, so Y and Z stay unlocated.
  EXPECT_EQ(Located(t.network), (std::vector<std::string>{"S", "X", "A", "B", "C", "W"}));
  const CStation& x = t.Station("X");
  const CStation& c = t.Station("C");
  EXPECT_NEAR(std::hypot(c.coord.x - x.coord.x, c.coord.y - x.coord.y), t.TrueDistance("X", "C"), kTight);
}

TEST(ComputeApproxCoordinates, NothingObservedLocatesNothing) {
  PlanarTestNetwork t;
  t.Known("K1", 0, 0);
  t.Known("K2", 0, 100);
  ComputeApproxCoordinates(t.network);
  EXPECT_TRUE(Located(t.network).empty());
}

// A network of two known and three new stations whose observations are
// exact; the third point, named third, may be a known one.
void ExactNetwork(PlanarTestNetwork& t, const char* third = "P3") {
  t.Known("K1", 3000.0, 5000.0);
  t.Known("K2", 3400.0, 5900.0);
  t.Unknown("P1", 3600.0, 5300.0);
  t.Unknown("P2", 3200.0, 5550.0);
  if (third[0] == 'K') {
    t.Known(third, 2600.0, 5450.0);
  } else {
    t.Unknown(third, 2600.0, 5450.0);
  }
  t.Observe("K1", "P2", 0.4);
  t.Observe("K1", "K2", 0.4);
  t.Observe("K1", third, 0.4);
  t.Observe("P2", "K1", 2.9);
  t.Observe("P2", "P1", 2.9);
  t.Observe("P2", "K2", 2.9);
  t.Observe("P2", third, 2.9);
  t.Observe("P1", "K2", 5.1);
  t.Observe("P1", "P2", 5.1);
  t.Observe("K2", third, 1.7);
  t.Observe("K2", "P1", 1.7);
}

TEST(TransformToKnownFrame, PutsTheFigureOntoTheKnownPoints) {
  PlanarTestNetwork t;
  ExactNetwork(t);
  RecordingSink sink;
  t.Approximate(sink);
  EXPECT_TRUE(sink.messages.empty());
  for (const char* name : {"K1", "K2", "P1", "P2", "P3"}) {
    SCOPED_TRACE(name);
    const CStation& s = t.Station(name);
    EXPECT_TRUE(s.hasApproxXY);
    EXPECT_NEAR(s.approxX, t.TrueX(name), kTight);
    EXPECT_NEAR(s.approxY, t.TrueY(name), kTight);
    EXPECT_NEAR(s.coord.x, t.TrueX(name), kTight);
    EXPECT_NEAR(s.coord.y, t.TrueY(name), kTight);
  }
}

// K2 is sighted by nobody, but measures K1 and two new points with
// distances: its own set places it, whichever known point comes first.
TEST(TransformToKnownFrame, AStationNobodySightsIsPlacedByItsOwnSet) {
  for (const bool k2First : {false, true}) {
    SCOPED_TRACE(k2First ? "K2 first" : "K1 first");
    PlanarTestNetwork t;
    if (k2First) t.Known("K2", 3400.0, 5900.0);
    t.Known("K1", 3000.0, 5000.0);
    if (!k2First) t.Known("K2", 3400.0, 5900.0);
    t.Unknown("P1", 3600.0, 5300.0);
    t.Unknown("P2", 3200.0, 5550.0);
    t.Unknown("P3", 2600.0, 5450.0);
    t.Observe("K1", "P2", 0.4);
    t.Observe("K1", "P3", 0.4);
    t.Observe("P2", "K1", 2.9);
    t.Observe("P2", "P1", 2.9);
    t.Observe("P2", "P3", 2.9);
    t.Observe("P1", "P2", 5.1);
    t.Observe("P3", "P2", 0.8);
    t.Observe("K2", "K1", 1.7);
    t.Observe("K2", "P1", 1.7);
    t.Observe("K2", "P3", 1.7);
    RecordingSink sink;
    t.Approximate(sink);
    EXPECT_TRUE(sink.messages.empty());
    for (const char* name : {"K1", "K2", "P1", "P2", "P3"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(t.Station(name).hasApproxXY);
      EXPECT_NEAR(t.Station(name).approxX, t.TrueX(name), kTight);
      EXPECT_NEAR(t.Station(name).approxY, t.TrueY(name), kTight);
    }
  }
}

TEST(TransformToKnownFrame, EveryKnownPointPlacesTheFigure) {
  PlanarTestNetwork t;
  ExactNetwork(t, "K3");
  // The third known point is given 5 cm off the observed figure.
  CStation& k3 = t.Station("K3");
  k3.given.x = k3.coord.x = 2600.05;
  RecordingSink sink;
  t.Approximate(sink);

  EXPECT_TRUE(sink.messages.empty());
  // A rigid least-squares fit leaves the known points' misfits summing to
  // zero, K3's share the largest, toward its given position.
  double sumX = 0.0, sumY = 0.0;
  for (const char* name : {"K1", "K2", "K3"}) {
    sumX += t.Station(name).approxX - t.Station(name).given.x;
    sumY += t.Station(name).approxY - t.Station(name).given.y;
  }
  EXPECT_NEAR(sumX, 0.0, kTight);
  EXPECT_NEAR(sumY, 0.0, kTight);
  EXPECT_GT(k3.approxX, 2600.0);
  EXPECT_LT(k3.approxX, 2600.05);
  EXPECT_EQ(k3.coord.x, 2600.05);  // where it is fixed
  // The unknown point is adjusted to the known ones: within the misfit.
  EXPECT_NEAR(t.Station("P1").coord.x, 3600.0, 0.05);
  EXPECT_NEAR(t.Station("P1").coord.y, 5300.0, 0.05);
}

TEST(TransformToKnownFrame, KnownAzimuthFixesTheSecondPoint) {
  PlanarTestNetwork t;
  t.Known("K1", 3000.0, 5000.0);
  t.Unknown("P1", 3600.0, 5300.0);
  t.Unknown("P2", 3200.0, 5550.0);
  t.Observe("K1", "P2", 0.4);
  t.Observe("K1", "P1", 0.4);
  t.Observe("P2", "K1", 1.3);
  t.Observe("P2", "P1", 1.3);
  t.ObserveAzimuth("K1", "P2");
  t.ObserveAzimuth("K1", "P1");  // a second azimuth: only the first is used
  t.Station("K1").directions[1].azimuth += 0.1;
  RecordingSink sink;
  t.Approximate(sink);

  EXPECT_TRUE(sink.messages.empty());
  const CStation& p2 = t.Station("P2");
  EXPECT_TRUE(p2.isKnownXY);
  EXPECT_EQ(KnownXYCount(t.network), 2);
  EXPECT_NEAR(p2.given.x, 3200.0, kTight);
  EXPECT_NEAR(p2.given.y, 5550.0, kTight);
  EXPECT_NEAR(t.Station("P1").coord.x, 3600.0, kTight);
  EXPECT_NEAR(t.Station("P1").coord.y, 5300.0, kTight);
  EXPECT_FALSE(t.Station("P1").isKnownXY);
}

TEST(TransformToKnownFrame, AzimuthToAKnownPointIsNotCountedTwice) {
  PlanarTestNetwork t;
  t.Known("K1", 3000.0, 5000.0);
  t.Known("K2", 3400.0, 5900.0);
  t.Observe("K1", "K2", 0.4);
  t.ObserveAzimuth("K1", "K2");
  RecordingSink sink;
  t.Approximate(sink);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(KnownXYCount(t.network), 2);
  EXPECT_NEAR(t.Station("K2").given.x, 3400.0, kTight);
}

// Starting data that cannot fix the frame: one message, nothing transformed.
TEST(TransformToKnownFrame, RefusesWhenTheStartingDataAreInsufficient) {
  struct Case {
    const char* what;
    void (*build)(PlanarTestNetwork&);
    std::string message;
  };
  const std::vector<Case> cases = {
      {"one known point, no azimuth",
       [](PlanarTestNetwork& t) {
         t.Known("K1", 3000, 5000);
         t.Unknown("P1", 3600, 5300);
         t.Observe("K1", "P1", 0.4);
       },
       Text(TextId::kTooFewKnownPoints)},
      {"second known point not reached",
       [](PlanarTestNetwork& t) {
         t.Known("K1", 3000, 5000);
         t.Known("K2", 3400, 5900);
         t.Unknown("P1", 3600, 5300);
         t.Observe("K1", "P1", 0.4);
       },
       Text(TextId::kTooFewKnownPoints)},
      {"nothing observed",
       [](PlanarTestNetwork& t) {
         t.Known("K1", 3000, 5000);
         t.Known("K2", 3400, 5900);
       },
       Text(TextId::kTooFewKnownPoints)},
      {"azimuth mode, anchor has no azimuth",
       [](PlanarTestNetwork& t) {
         t.Known("K1", 3000, 5000);
         t.Unknown("P1", 3600, 5300);
         t.Unknown("P2", 3200, 5550);
         t.Observe("K1", "P1", 0.4);
         t.Observe("P1", "P2", 0.4);
         t.ObserveAzimuth("P1", "P2");
       },
       Text(TextId::kStartDataInsufficient)},
      {"azimuth mode, anchor not known",
       [](PlanarTestNetwork& t) {
         t.Unknown("P1", 3600, 5300);
         t.Unknown("P2", 3200, 5550);
         t.Observe("P1", "P2", 0.4);
         t.ObserveAzimuth("P1", "P2");
       },
       Text(TextId::kStartDataInsufficient)},
      {"azimuth mode, nothing observed",
       [](PlanarTestNetwork& t) {
         t.Known("K1", 3000, 5000);
         t.network.hasKnownAzimuth = true;
       },
       Text(TextId::kStartDataInsufficient)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanarTestNetwork t;
    c.build(t);
    const int knownBefore = KnownXYCount(t.network);
    RecordingSink sink;
    ComputeApproxCoordinates(t.network);
    std::vector<double> local;
    for (const CStation& s : t.network.Stations()) local.push_back(s.coord.x);
    TransformToKnownFrame(t.network, sink);
    EXPECT_EQ(sink.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(KnownXYCount(t.network), knownBefore);
    size_t i = 0;
    for (const CStation& s : t.network.Stations()) {
      EXPECT_EQ(s.coord.x, local[i++]) << s.name;
      EXPECT_EQ(s.approxX, 0.0) << s.name;
    }
    // The known points still get their given coordinates back.
    RestoreKnownCoordinates(t.network);
    for (const CStation& s : t.network.Stations()) {
      if (s.isKnownXY) {
        EXPECT_EQ(s.coord.x, s.given.x) << s.name;
      }
    }
  }
}

TEST(TransformToKnownFrame, UnreachedStationsAreLeftAlone) {
  PlanarTestNetwork t;
  ExactNetwork(t);
  t.Unknown("D", 0, 0);
  t.Unknown("E", 50, 50);
  t.Observe("D", "E", 0.2);
  t.Observe("E", "D", 0.9);
  t.Station("D").coord.SetXY(1.5, 2.5);
  RecordingSink sink;
  t.Approximate(sink);
  const CStation& d = t.Station("D");
  EXPECT_FALSE(d.hasApproxXY);
  EXPECT_FALSE(t.Station("E").hasApproxXY);
  EXPECT_EQ(d.coord.x, 1.5);
  EXPECT_EQ(d.coord.y, 2.5);
  EXPECT_EQ(d.approxX, 0.0);
}

}  // namespace
}  // namespace varo
