// SPDX-License-Identifier: Apache-2.0
// Every output names an observation as the field book has it: a distance
// from the station it was measured at, a levelled line from its start, with
// the sign of its height difference as entered. The readers and the line
// check store a copy of each line at its other end, which an adjustment may
// meet first; what it reports must still read as entered.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "adjust/levelling_misclosures.h"
#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "app/steps.h"
#include "core/adjusted_network.h"
#include "bench/network_generator.h"
#include "core/network.h"
#include "core/number_text.h"
#include "export/result_tables.h"
#include "support/test_support.h"

namespace varo {
namespace {

using Line = std::pair<std::string, std::string>;

// The distances of a planar file as station → target, read from its lines
// the way a surveyor reads the field book.
std::set<Line> DistancesAsEntered(std::string_view text) {
  std::set<Line> entered;
  std::string station;
  size_t at = text.find('\n') + 1;  // past the precision line
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line(text.substr(at, end - at));
    at = end == std::string_view::npos ? text.size() : end + 1;
    const size_t comma = line.find(',');
    if (comma == std::string::npos) {
      station = line;
    } else if (line.compare(comma, 3, ",S,") == 0) {
      entered.emplace(station, line.substr(0, comma));
    }
  }
  return entered;
}

TEST(NamesAsEntered, EveryDistanceCheckAndRowNamesTheStationItWasMeasuredAt) {
  // Each line sighted from both ends, its distance measured at one.
  const std::string text = bench::GeneratePlanarFile({.points = 60, .seed = 8});
  const std::set<Line> entered = DistancesAsEntered(text);
  CNetwork network;
  test::RecordingSink messages;
  ASSERT_TRUE(ReadObservations(network, ObservationKind::kPlanar, text, messages, "generated").outcome.Done());
  ASSERT_TRUE(ApproximateCoordinates(network, messages).Done());
  const auto adjustment = AdjustPlanar(network, messages);
  ASSERT_TRUE(adjustment.outcome.Done());

  const AdjustedNetwork adjusted(network, adjustment.result);
  int fromTheCopy = 0;
  int distances = 0;
  for (const ObservationCheck& c : adjustment.result->checks.observations) {
    if (c.kind != CheckedKind::kDistance) continue;
    ++distances;
    EXPECT_TRUE(entered.count({c.station, c.target})) << c.station << " → " << c.target;
    // The adjustment used the copy when the entered end holds none any more.
    if (adjusted.UnusedDistance(*network.FindStation(c.station), *network.FindStation(c.target))) ++fromTheCopy;
  }
  EXPECT_GT(distances, 60);
  EXPECT_GT(fromTheCopy, 0) << "no line was met first at its copy: the case is not shown";
  for (const TableRow& row : BuildTableRows(ResultTable::kDistance, adjusted))
    EXPECT_TRUE(entered.count({row.cells[0], row.cells[1]})) << row.cells[0] << " → " << row.cells[1];
}

// Lines entered from either end with either sign; the true heights are
// BM1 100, P1 101, P2 102, BM2 103, and each line is a few mm off.
TEST(NamesAsEntered, EveryLevelledLineKeepsItsStartAndTheSignOfItsHeightDifference) {
  struct Entered {
    const char* from;
    const char* to;
    double heightDifference;  // m
  };
  const Entered lines[] = {
      {"P1", "BM1", -1.004},  // from a new point back to the benchmark that leads the list
      {"P1", "P2", 1.010},   {"BM2", "P2", -0.990}, {"P2", "BM1", -2.006}, {"BM2", "P1", -2.003},
  };
  std::string text = "BM1,100.000\nBM2,103.000\n";
  for (const Entered& l : lines)
    text += std::string(l.from) + "," + l.to + "," + FormatFixed(l.heightDifference, 3) + ",1.0\n";
  CNetwork network;
  test::RecordingSink messages;
  ASSERT_TRUE(ReadObservations(network, ObservationKind::kLevelling, text, messages, "lines").outcome.Done());
  ASSERT_TRUE(ApproximateHeights(network, messages).Done());
  const auto adjustment = AdjustLevelling(network, messages);
  ASSERT_TRUE(adjustment.outcome.Done());

  const AdjustedNetwork shown(network, nullptr, adjustment.result);
  const auto height = [&](const char* name) { return shown.H(*network.FindStation(name)); };
  const ObservationChecks& checks = adjustment.result->checks;
  ASSERT_EQ(checks.observations.size(), std::size(lines));
  const std::vector<TableRow> rows = BuildTableRows(ResultTable::kLevelling, shown);
  ASSERT_EQ(rows.size(), std::size(lines));
  std::set<Line> entered;
  for (const Entered& l : lines) {
    SCOPED_TRACE(std::string(l.from) + " → " + l.to);
    entered.emplace(l.from, l.to);
    const double adjusted = height(l.to) - height(l.from);
    int found = 0;
    for (const ObservationCheck& c : checks.observations) {
      if (c.station != l.from || c.target != l.to) continue;
      ++found;
      EXPECT_NEAR(c.residual, (adjusted - l.heightDifference) * 1000.0, 1e-6);
    }
    EXPECT_EQ(found, 1);
    found = 0;
    for (const TableRow& row : rows) {
      if (row.cells[0] != l.from || row.cells[1] != l.to) continue;
      ++found;
      EXPECT_EQ(row.cells[4], FormatFixed(adjusted, 3));
      EXPECT_EQ(row.cells[3], FormatFixed((adjusted - l.heightDifference) * 100.0, 3));
    }
    EXPECT_EQ(found, 1);
  }
  for (const LevellingMisclosure& m : LevellingMisclosures(network, LevellingGrade::kFourth))
    EXPECT_TRUE(entered.count({m.closingFrom, m.closingTo})) << m.closingFrom << " → " << m.closingTo;
}

}  // namespace
}  // namespace varo
