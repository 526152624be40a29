// SPDX-License-Identifier: Apache-2.0
// A kind of observation the engine does not know, defined here alone: a
// coordinate difference ΔX, ΔY between two stations, as typed records of
// the survey. The planar system adjusts it beside the field book's kinds,
// and its results agree with the least-squares solution worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "adjust/planar_kind.h"
#include "adjust/planar_system.h"
#include "planar_test_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

constexpr std::string_view kCoordinateDifference = "coordinate difference";
constexpr CheckedKind kCoordinateDifferenceCheck{TextId::kKindCoordinateDifference, "mm"};

// Values in metres; each component weighed by its own variance (m²).
class CoordinateDifferences final : public PlanarKind {
 public:
  explicit CoordinateDifferences(const CNetwork& network) : sigmaDirection_(network.sigmaDirection) {
    for (const Observation& o : network.Observations())
      if (o.kind == kCoordinateDifference && o.active) byStation_[o.station].push_back(o);
  }

  void CoupleAt(const PlanarSystem& system, int k, int, SparsePatternBuilder& pattern) const override {
    ForEachAt(system, k, [&](const Observation&, int to) {
      std::vector<int> nodes;
      for (const int point : {k, to})
        if (system.NodeOf(point) >= 0) nodes.push_back(system.NodeOf(point));
      pattern.Couple(nodes);
    });
  }

  void AddAt(const PlanarSystem& system, int k, ObservationRows& rows, bool) override {
    ForEachAt(system, k, [&](const Observation& o, int to) {
      for (int c = 0; c < 2; ++c) {
        const Row r = RowOf(system, o, k, to, c);
        rows.AddRow(r.entries, r.weight, r.constantTermCm);
      }
    });
  }

  void CheckAt(const PlanarSystem& system, int k, std::vector<PlacedCheck>& checks) const override {
    std::vector<double> block;
    ForEachAt(system, k, [&](const Observation& o, int to) {
      for (int c = 0; c < 2; ++c) {
        const Row r = RowOf(system, o, k, to, c);
        ObservationCheck check;
        check.station = system.StationOf(k).name;
        check.target = system.StationOf(to).name;
        check.kind = kCoordinateDifferenceCheck;
        check.observation = o.id;
        check.residual = r.constantTermCm * 10.0;
        check.standardError = std::sqrt(o.Variance(c)) * 1000.0;
        const PlanarSystem::Propagated propagated = system.Propagate(r.entries, r.weight, k, to, block);
        check.cofactor = (1.0 / r.weight - propagated.aQa) * 100.0;
        check.weight = r.weight / 100.0;
        // After the field book's observations of the station.
        checks.push_back({system.SightCount() + o.id, check});
      }
    });
  }

 private:
  struct Row {
    std::vector<RowEntry> entries;
    double weight;
    double constantTermCm;  // computed − observed
  };

  template <typename Visit>
  void ForEachAt(const PlanarSystem& system, int k, Visit visit) const {
    const auto found = byStation_.find(system.StationOf(k).index);
    if (found == byStation_.end()) return;
    for (const Observation& o : found->second) {
      const int to = system.NumberOf(o.target);
      if (to != PlanarSystem::kNotLocated) visit(o, to);
    }
  }

  // Component c (0: ΔX, 1: ΔY) at the current coordinates, in centimetres.
  Row RowOf(const PlanarSystem& system, const Observation& o, int k, int to, int c) const {
    const PlanarSystem::LineGeometry line = system.Geometry(k, to);
    const double computed =
        c == 0 ? line.lengthMetres * std::cos(line.azimuth) : line.lengthMetres * std::sin(line.azimuth);
    Row r;
    system.WriteCoefficients(k, c == 0 ? -1.0 : 0.0, c == 1 ? -1.0 : 0.0, r.entries);
    system.WriteCoefficients(to, c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, r.entries);
    const double sigmaCm = std::sqrt(o.Variance(c)) * 100.0;
    r.weight = (sigmaDirection_ / sigmaCm) * (sigmaDirection_ / sigmaCm);
    r.constantTermCm = (computed - o.values[static_cast<std::size_t>(c)]) * 100.0;
    return r;
  }

  double sigmaDirection_;
  std::map<std::size_t, std::vector<Observation>> byStation_;
};

std::vector<PlanarKindMaker> WithCoordinateDifferences() {
  std::vector<PlanarKindMaker> kinds = DefaultPlanarKinds();
  kinds.push_back([](const CNetwork& network) { return std::make_unique<CoordinateDifferences>(network); });
  return kinds;
}

// σ = 5 mm for each component, no correlation.
ObservationId ObserveDifference(CNetwork& network, const CStation& from, const CStation& to, double dx, double dy) {
  Observation o;
  o.kind = kCoordinateDifference;
  o.station = from.index;
  o.target = to.index;
  o.components = 2;
  o.values = {dx, dy, 0.0};
  o.covariance = {25e-6, 0.0, 25e-6, 0.0, 0.0, 0.0};
  return network.AddObservation(o);
}

void Locate(CStation& s, double x, double y) {
  s.coord.SetXY(x, y);
  s.hasApproxXY = true;
}

// P from A and B by two differences each way. With equal weights P is the
// mean of A + ΔAP and B + ΔBP: X = (1500.010 + 1499.990) / 2 = 1500.000,
// Y = (1500.000 + 1499.980) / 2 = 1499.990. Every residual is ±10 mm and
// every redundancy number ½; with σ0 = 2″ each weight is (2 / 0.5 cm)² = 16,
// so [pvv] = 4 · 16 · 1 cm² and m0 = √(64 / 2) = √32″, w = 10 / (5 √½) = 2√2,
// and MP = m0 √(qxx + qyy) = √32 · √(2 / 32) cm = √2 cm.
TEST(NewObservationKind, AdjustsBesideTheBuiltInKindsAsWorkedByHand) {
  test::PlanarTestNetwork net;
  net.network.sigmaDirection = 2.0;
  CStation& a = net.Known("A", 1000.0, 1000.0);
  CStation& b = net.Known("B", 1000.0, 2000.0);
  CStation& p = net.Unknown("P", 1500.0, 1500.0);
  Locate(a, 1000.0, 1000.0);
  Locate(b, 1000.0, 2000.0);
  Locate(p, 1500.3, 1499.8);  // the approximation, some decimetres off
  ObserveDifference(net.network, a, p, 500.010, 500.000);
  const ObservationId fromB = ObserveDifference(net.network, b, p, 499.990, -500.020);

  for (const SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    SCOPED_TRACE(path == SolverPath::kPacked ? "packed" : "sparse");
    test::RecordingSink messages;
    PlanarSystem system(net.network, messages, path, WithCoordinateDifferences());
    ASSERT_TRUE(system.Solve(messages).Done());
    const PlanarResult result = system.Result();
    ASSERT_EQ(result.points.size(), 1u);
    EXPECT_NEAR(result.points[0].x, 1500.000, 1e-9);
    EXPECT_NEAR(result.points[0].y, 1499.990, 1e-9);
    EXPECT_EQ(result.summary.observations, 4);
    EXPECT_EQ(result.summary.redundancy, 2);
    EXPECT_NEAR(result.summary.m0, std::sqrt(32.0), 1e-9);
    EXPECT_NEAR(result.points[0].mp, std::sqrt(2.0) / 100.0, 1e-12);
    ASSERT_EQ(result.checks.observations.size(), 4u);
    for (const ObservationCheck& c : result.checks.observations) {
      EXPECT_EQ(c.kind, kCoordinateDifferenceCheck);
      EXPECT_EQ(c.target, "P");
      EXPECT_NE(c.observation, 0u);
      EXPECT_NEAR(std::fabs(c.residual), 10.0, 1e-6) << c.station;
      EXPECT_NEAR(c.redundancy, 0.5, 1e-9) << c.station;
      EXPECT_NEAR(std::fabs(c.w), 2.0 * std::sqrt(2.0), 1e-6) << c.station;
    }
    EXPECT_EQ(result.checks.observations[0].station, "A");
    EXPECT_EQ(result.checks.observations[2].station, "B");
  }

  // Switched off, B's difference enters no adjustment: P is A + ΔAP.
  ASSERT_TRUE(net.network.SetObservationActive(fromB, false));
  test::RecordingSink messages;
  PlanarSystem system(net.network, messages, SolverPath::kPacked, WithCoordinateDifferences());
  static_cast<void>(system.Solve(messages));
  const PlanarResult result = system.Result();
  EXPECT_EQ(result.summary.observations, 2);
  EXPECT_EQ(result.summary.redundancy, 0);
  EXPECT_NEAR(result.points[0].x, 1500.010, 1e-9);
  EXPECT_NEAR(result.points[0].y, 1500.000, 1e-9);
}

// Exact directions and distances of a quadrilateral, and exact differences
// between its new points: the solution is the truth, the differences add
// two to the redundancy each, and the field book's checks come first at
// their station, in the order they came without the new kind.
TEST(NewObservationKind, JoinsDirectionsAndDistancesOfOneNetwork) {
  test::PlanarTestNetwork net;
  net.Known("A", 1000.0, 1000.0);
  net.Known("B", 1100.0, 1800.0);
  net.Unknown("P", 1700.0, 1200.0);
  net.Unknown("Q", 1650.0, 1900.0);
  net.Observe("A", "B", 0.3);
  net.Observe("A", "P", 0.3);
  net.Observe("A", "Q", 0.3, false);
  net.Observe("B", "Q", 1.1);
  net.Observe("B", "A", 1.1, false);
  net.Observe("P", "A", 2.0, false);
  net.Observe("P", "Q", 2.0);
  net.Observe("Q", "P", 4.0, false);
  net.Observe("Q", "B", 4.0, false);
  test::RecordingSink approximation;
  net.Approximate(approximation);

  test::RecordingSink without;
  PlanarSystem plain(net.network, without, SolverPath::kPacked);
  ASSERT_TRUE(plain.Solve(without).Done());
  const PlanarResult before = plain.Result();

  ObserveDifference(net.network, net.Station("P"), net.Station("Q"), net.TrueX("Q") - net.TrueX("P"),
                    net.TrueY("Q") - net.TrueY("P"));
  for (const SolverPath path : {SolverPath::kPacked, SolverPath::kSparse}) {
    SCOPED_TRACE(path == SolverPath::kPacked ? "packed" : "sparse");
    test::RecordingSink messages;
    PlanarSystem system(net.network, messages, path, WithCoordinateDifferences());
    ASSERT_TRUE(system.Solve(messages).Done());
    const PlanarResult after = system.Result();
    EXPECT_EQ(after.summary.redundancy, before.summary.redundancy + 2);
    for (const PlanarEstimate& e : after.points) {
      EXPECT_NEAR(e.x, net.TrueX(e.name), 1e-6) << e.name;
      EXPECT_NEAR(e.y, net.TrueY(e.name), 1e-6) << e.name;
    }
    std::vector<ObservationCheck> fieldBook;
    for (const ObservationCheck& c : after.checks.observations)
      if (c.kind != kCoordinateDifferenceCheck) fieldBook.push_back(c);
    ASSERT_EQ(fieldBook.size(), before.checks.observations.size());
    for (std::size_t i = 0; i < fieldBook.size(); ++i) {
      EXPECT_EQ(fieldBook[i].station, before.checks.observations[i].station) << i;
      EXPECT_EQ(fieldBook[i].target, before.checks.observations[i].target) << i;
      EXPECT_EQ(fieldBook[i].kind, before.checks.observations[i].kind) << i;
    }
    // The difference is listed with P's observations, after them.
    const auto& all = after.checks.observations;
    const auto first = std::find_if(all.begin(), all.end(),
                                    [](const ObservationCheck& c) { return c.kind == kCoordinateDifferenceCheck; });
    ASSERT_NE(first, all.end());
    EXPECT_EQ(first->station, "P");
    EXPECT_NE(std::next(first, 2), all.end());
    EXPECT_EQ(std::next(first, 2)->station, "Q");
  }
}

}  // namespace
}  // namespace varo
