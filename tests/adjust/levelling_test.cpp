// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/adjust_network.h"
#include "adjust/approx_heights.h"
#include "adjust/levelling_system.h"
#include "adjust/solver_path.h"
#include "core/number_text.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::RecordingSink;

// A levelling network as the reader leaves it: every line stored at both ends (+h at its start, −h at its end).
class LevellingNetwork {
 public:
  CStation& Known(const std::string& name, double height) {
    CStation& s = *network.GetLevellingStation(name, true);
    s.coord.h = s.given.h = height;
    return s;
  }
  CStation& Station(const std::string& name) { return *network.GetLevellingStation(name, false); }
  void Line(const std::string& from, const std::string& to, double heightDifference, double length) {
    CStation& a = Station(from);
    CStation& b = Station(to);
    a.levellings.Append({length, heightDifference, &b, -1.0});
    b.levellings.Append({length, -heightDifference, &a, -1.0});
  }
  void Adjust(MessageSink& messages) {
    ComputeApproxHeights(network, messages);
    adjusted.emplace(AdjustNetwork<LevellingSystem>(network, messages).adjusted);
  }
  // As the outputs show them after Adjust.
  double H(const std::string& name) { return adjusted->H(Station(name)); }
  double Mh(const std::string& name) { return adjusted->Mh(Station(name)); }
  const AdjustmentSummary& Summary() const { return adjusted->LevellingSummary(); }
  // The copies of lines the tables list: all but those left unused.
  int Listed() const {
    int listed = 0;
    for (const CStation& s : network.Stations())
      for (const CObservation& o : s.levellings) listed += !adjusted->UnusedLine(s, *o.target);
    return listed;
  }

  CNetwork network;
  std::optional<AdjustedNetwork> adjusted;
};

// Known A at 100 m; A→B +1.000, B→C +2.000, C→A −2.994, 1000 each.
void WorkedExample(LevellingNetwork& t, double length = 1000.0) {
  t.Known("A", 100.0);
  t.Line("A", "B", 1.000, length);
  t.Line("B", "C", 2.000, length);
  t.Line("C", "A", -2.994, length);
}

TEST(LevellingAdjustment, WorkedExample) {
  LevellingNetwork t;
  WorkedExample(t);
  RecordingSink sink;
  ComputeApproxHeights(t.network, sink);
  EXPECT_EQ(Fixed3(t.Station("B").coord.h), "101.000");
  EXPECT_EQ(Fixed3(t.Station("C").coord.h), "102.994");  // through A's reversed third line
  t.adjusted.emplace(AdjustNetwork<LevellingSystem>(t.network, sink).adjusted);

  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(Fixed3(t.H("B")), "100.998");
  EXPECT_EQ(Fixed3(t.H("C")), "102.996");
  EXPECT_EQ(t.H("A"), 100.0);
  const AdjustmentSummary& summary = t.Summary();
  EXPECT_TRUE(summary.adjusted);
  EXPECT_EQ(summary.observations, 3);
  EXPECT_EQ(summary.unknowns, 2);
  EXPECT_EQ(summary.redundancy, 1);
  EXPECT_NEAR(summary.m0, std::sqrt(1.2e-8), 1e-12);
  EXPECT_NEAR(summary.m0, 1.0954e-4, 1e-8);
  for (const char* name : {"B", "C"}) {
    EXPECT_NEAR(t.Mh(name), 0.0028284, 1e-7) << name;
    EXPECT_EQ(Fixed3(t.Mh(name) * 100), "0.283") << name;
  }
  // Each line is used once: its second entry is left unused.
  EXPECT_EQ(t.Listed(), 3);
}

TEST(LevellingAdjustment, LongerLinesChangeOnlyTheUnitWeightError) {
  LevellingNetwork base, doubled;
  WorkedExample(base);
  WorkedExample(doubled, 2000.0);
  RecordingSink sink;
  base.Adjust(sink);
  doubled.Adjust(sink);
  for (const char* name : {"B", "C"}) {
    EXPECT_NEAR(doubled.H(name), base.H(name), 1e-12) << name;
    EXPECT_NEAR(doubled.Mh(name), base.Mh(name), 1e-12) << name;
  }
  EXPECT_NEAR(doubled.Summary().m0, base.Summary().m0 / std::sqrt(2.0), 1e-15);
}

TEST(LevellingAdjustment, ASingleLineHasNoRedundancy) {
  LevellingNetwork t;
  t.Known("K", 50.0);
  t.Line("K", "N", -1.234, 800.0);
  RecordingSink sink;
  t.Adjust(sink);
  EXPECT_EQ(sink.messages, std::vector<std::string>{Text(TextId::kLevellingNoRedundancy)});
  EXPECT_DOUBLE_EQ(t.H("N"), 48.766);
  EXPECT_TRUE(std::isnan(t.Mh("N")));
  EXPECT_TRUE(std::isnan(t.Summary().m0));
  EXPECT_EQ(t.Summary().redundancy, 0);
}

TEST(LevellingAdjustment, LinesBetweenKnownPointsGiveNoEquation) {
  LevellingNetwork t;
  t.Known("K1", 10.0);
  t.Known("K2", 12.0);
  t.Line("K1", "K2", 2.5, 1000.0);  // disagrees with the given heights, but is not used
  t.Line("K1", "N", 1.0, 1000.0);
  t.Line("N", "K2", 1.002, 1000.0);
  RecordingSink sink;
  t.Adjust(sink);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(t.Summary().observations, 2);
  EXPECT_EQ(t.Summary().redundancy, 1);
  EXPECT_NEAR(t.H("N"), 10.999, 1e-12);  // the misclosure split between equal lines
}

TEST(LevellingAdjustment, ALineWithoutLengthIsLeftOutAndNamed) {
  LevellingNetwork t;
  WorkedExample(t);
  t.Line("B", "D", 0.5, 0.0);
  t.Line("D", "C", 1.5, 700.0);
  RecordingSink sink;
  t.Adjust(sink);
  EXPECT_EQ(sink.messages,
            std::vector<std::string>{adjust_messages::LevellingLinesWithoutLength({{"B", "D"}})});
  EXPECT_EQ(t.Summary().observations, 4);
  EXPECT_EQ(t.Summary().redundancy, 1);
  EXPECT_TRUE(std::isfinite(t.H("D")));
  EXPECT_TRUE(std::isfinite(t.Mh("D")));
}

TEST(LevellingAdjustment, AStationNoLineFixesMakesTheSystemUnsolvable) {
  LevellingNetwork t;
  WorkedExample(t);
  t.Line("C", "E", 0.5, 0.0);  // without a length the only line to E is left out
  RecordingSink sink;
  t.Adjust(sink);
  EXPECT_EQ(sink.messages, (std::vector<std::string>{adjust_messages::LevellingLinesWithoutLength({{"C", "E"}}),
                                                     adjust_messages::LevellingUnsolvable("E")}));
  for (const char* name : {"B", "C", "E"}) {
    EXPECT_TRUE(std::isnan(t.H(name))) << name;
    EXPECT_TRUE(std::isnan(t.Mh(name))) << name;
  }
  EXPECT_EQ(t.H("A"), 100.0);
  EXPECT_TRUE(std::isnan(t.Summary().m0));
}

// A height difference of exactly 0 is a measurement like any other.
// Known A at 100 m; A→B +1.000, A→C +1.003, B→C 0.000, 1000 each: by least
// squares B = 101.001, C = 101.002, each residual 1 mm, r = 1.
TEST(LevellingAdjustment, AHeightDifferenceOfZeroIsUsed) {
  LevellingNetwork t;
  t.Known("A", 100.0);
  t.Line("A", "B", 1.000, 1000.0);
  t.Line("A", "C", 1.003, 1000.0);
  t.Line("B", "C", 0.000, 1000.0);
  t.Line("C", "D", 0.000, 500.0);  // D is reached by this line only
  RecordingSink sink;
  t.Adjust(sink);
  EXPECT_TRUE(sink.messages.empty());
  const AdjustmentSummary& summary = t.Summary();
  EXPECT_EQ(summary.observations, 4);
  EXPECT_EQ(summary.redundancy, 1);
  EXPECT_NEAR(t.H("B"), 101.001, 1e-9);
  EXPECT_NEAR(t.H("C"), 101.002, 1e-9);
  EXPECT_NEAR(t.H("D"), 101.002, 1e-9);
  EXPECT_NEAR(summary.m0, std::sqrt(3 * 1e-6 / 1000.0), 1e-12);
  EXPECT_TRUE(std::isfinite(t.Mh("D")));
  // Each line is used once and listed once, the two lines of 0 included.
  EXPECT_EQ(t.Listed(), 4);
}

// A line from a point to itself measures nothing; used, it would weigh as a
// fix of the point.
TEST(LevellingAdjustment, ALineFromAPointToItselfIsLeftOutAndNamed) {
  LevellingNetwork t, without;
  for (LevellingNetwork* n : {&t, &without}) {
    WorkedExample(*n);
    n->Line("B", "P1", 0.25, 400.0);
  }
  CStation& p1 = t.Station("P1");
  p1.SetLevellingObservation(0.001, 0.5, &p1);  // P1,P1,0.5,0.001 as the reader stores it
  p1.SetLevellingObservation(0.001, -0.5, &p1);
  RecordingSink sink, quiet;
  t.Adjust(sink);
  without.Adjust(quiet);
  EXPECT_EQ(sink.messages, std::vector<std::string>{adjust_messages::LevellingLinesToItself({{"P1", "P1"}})});
  EXPECT_EQ(t.Summary().redundancy, without.Summary().redundancy);
  EXPECT_EQ(t.H("P1"), without.H("P1"));
  EXPECT_EQ(t.Mh("P1"), without.Mh("P1"));
}

// Normal equations that lack room for an observation are a fault of the
// program: the adjustment stops with a message instead of dropping the row.
TEST(LevellingAdjustment, AnIncompleteSparsePatternStopsTheAdjustment) {
  LevellingNetwork t;
  WorkedExample(t);
  RecordingSink sink;
  ComputeApproxHeights(t.network, sink);
  LevellingSystem system(t.network, sink, SolverPath::kSparse);
  ASSERT_TRUE(sink.messages.empty());
  // As a pattern without the B–C pair would leave it.
  system.MarkIncomplete();
  EXPECT_EQ(system.Solve(sink).ending, Ending::kUnsolvable);
  t.adjusted.emplace(t.network, nullptr, std::make_shared<const LevellingResult>(system.Result()));
  EXPECT_TRUE(sink.messages.empty());
  for (const char* name : {"B", "C"}) {
    EXPECT_TRUE(std::isnan(t.H(name))) << name;
    EXPECT_TRUE(std::isnan(t.Mh(name))) << name;
  }
}

TEST(ComputeApproxHeights, WithoutKnownHeightTheFirstStationIsTakenAt500m) {
  LevellingNetwork t;
  t.Line("P", "Q", 1.5, 100.0);
  t.Line("Q", "R", -0.5, 100.0);
  RecordingSink sink;
  ComputeApproxHeights(t.network, sink);
  EXPECT_EQ(sink.messages, std::vector<std::string>{adjust_messages::AssumedDatumHeight("P")});
  EXPECT_EQ(sink.messages[0], "数据文件中没有已知高程点，程序将假设P点高程为500m计算");
  EXPECT_TRUE(t.Station("P").isKnownH);
  EXPECT_EQ(t.Station("P").coord.h, 500.0);
  EXPECT_EQ(t.Station("R").coord.h, 500.0 + 1.5 - 0.5);

  // The assumed datum is a fixed height in the adjustment.
  t.adjusted.emplace(AdjustNetwork<LevellingSystem>(t.network, sink).adjusted);
  EXPECT_EQ(t.H("P"), 500.0);
  EXPECT_EQ(t.Summary().unknowns, 2);
}

TEST(ComputeApproxHeights, SeedsAreTheLeadingKnownStationsWithLines) {
  LevellingNetwork t;
  t.Known("K1", 10.0);
  t.Known("K2", 20.0);
  t.Known("K3", 30.0);  // no lines of its own: seeding stops here
  t.Known("K4", 40.0);
  t.Line("K1", "A", 1.0, 100.0);
  t.Line("A", "K4", 29.0, 100.0);
  t.Line("K2", "B", 2.0, 100.0);
  t.Line("B", "C", 3.0, 100.0);
  t.Line("A", "C", 100.0, 100.0);  // A (from K1) is queued before B (from K2): C gets its height from A
  t.Line("X", "Y", 1.0, 100.0);    // no seed reaches X and Y
  t.Station("X").coord.h = 7.0;
  t.Line("K4", "D", 4.0, 100.0);
  RecordingSink sink;
  ComputeApproxHeights(t.network, sink);

  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(t.Station("K3").hasApproxH);
  EXPECT_TRUE(t.Station("K4").hasApproxH);
  EXPECT_EQ(t.Station("K4").coord.h, 40.0);       // reached, but keeps its known height
  EXPECT_EQ(t.Station("D").coord.h, 44.0);        // and serves as a source
  EXPECT_EQ(t.Station("A").coord.h, 11.0);
  EXPECT_EQ(t.Station("C").coord.h, 111.0);       // from A; B's line would give 25
  EXPECT_FALSE(t.Station("X").hasApproxH);
  EXPECT_EQ(t.Station("X").coord.h, 7.0);
}

}  // namespace
}  // namespace varo
