// SPDX-License-Identifier: Apache-2.0
#include "export/result_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/adjusted_network.h"
#include "core/angles.h"
#include "core/network.h"
#include "sample_network.h"

namespace varo {
namespace {

// A line S → T whose azimuth moves from approxDegrees by the given seconds
// between the approximate and the adjusted coordinates.
std::string AzimuthCorrectionCell(double approxDegrees, double seconds) {
  const double approx = approxDegrees * kRadiansPerDegree;
  const double adjusted = approx + seconds * kRadiansPerDegree / 3600.0;
  const double length = 1000.0;
  CNetwork network;
  CStation& s = *network.GetPlanarStation("S", true);
  CStation& t = *network.GetPlanarStation("T", false);
  t.coord.SetXY(length * std::cos(approx), length * std::sin(approx));
  t.approxX = t.coord.x;
  t.approxY = t.coord.y;
  s.SetPlanarObservation(length, 0.0, &t);
  test::HandResults results;
  results.Estimate(t, length * std::cos(adjusted), length * std::sin(adjusted));
  const std::vector<TableRow> rows = BuildDistanceRows(results.View(network));
  EXPECT_EQ(rows.size(), 1u);
  return rows.empty() ? "" : rows[0].cells[4];
}

TEST(BuildDistanceRows, AzimuthCorrectionTakesTheShortWayRoundAndRoundsHalfAwayFromZero) {
  struct Case {
    double approxDegrees, seconds;
    const char* text;
  } const cases[] = {
      {360.0 - 5.0 / 3600, 10.0, "10″"},  // 359°59′55″ → 0°00′05″
      {5.0 / 3600, -10.0, "-10″"},
      {45.0, -12.7, "-13″"},
      {45.0, -12.0, "-12″"},
      {45.0, 12.7, "13″"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AzimuthCorrectionCell(c.approxDegrees, c.seconds), c.text);
  }
}

// The tables list known heights first, then known coordinates, and leave
// the station list as it was; putting the list in the tables' order gives
// it the rows' order.
TEST(BuildPointRows, ListsKnownPointsFirstWithoutMovingTheStations) {
  CNetwork network;
  network.GetPlanarStation("P", false);
  network.GetPlanarStation("KXY", true);
  network.GetLevellingStation("KH", true);
  network.GetPlanarStation("KXYH", true)->isKnownH = true;
  network.GetPlanarStation("Q", false);
  const auto names = [](const CNetwork& n) {
    std::vector<std::string> list;
    for (const CStation& s : n.Stations()) list.push_back(s.name);
    return list;
  };
  const std::vector<std::string> listed = names(network);

  std::vector<std::string> rowNames;
  for (const TableRow& row : BuildPointRows(AdjustedNetwork(network))) rowNames.push_back(row.cells[0]);
  EXPECT_EQ(rowNames, (std::vector<std::string>{"KXYH", "KH", "KXY", "P", "Q"}));
  EXPECT_EQ(names(network), listed);
  ASSERT_EQ(BuildAdjustedRows(AdjustedNetwork(network)).size(), 5u);
  EXPECT_EQ(BuildAdjustedRows(AdjustedNetwork(network))[1].cells[0], "KH");
  EXPECT_EQ(names(network), listed);

  PutStationsInTableOrder(network);
  EXPECT_EQ(names(network), rowNames);
}

// A value a station does not have is an empty cell, never 0.000: the plane
// position of a levelling benchmark, the height of a point of the planar
// network alone, and a point error before an adjustment estimated it. A
// known point's point error is 0 once its track is adjusted (held fixed).
TEST(BuildPointRows, ValuesThatDoNotExistAreEmptyCells) {
  CNetwork network;
  CStation& known = test::AddLocated(network, "K", 1000.0, 2000.0, true);
  CStation& planarOnly = test::AddLocated(network, "P", 1100.0, 2100.0, false);
  CStation& benchmark = *network.GetLevellingStation("BM", true);
  benchmark.coord.SetH(45.372);
  CStation& both = test::AddLocated(network, "Q", 1200.0, 2050.0, false);
  both.hasApproxH = true;
  both.coord.SetH(47.9);
  // Columns: name, X, Y, MP, H, MH, E, F; "#" a number, "" empty.
  struct Case {
    const char* name;
    bool adjusted;
    const char* cells;
  } const cases[] = {
      {"K", false, "K##__ ___"}, {"P", false, "P##_____"}, {"BM", false, "BM___#___"}, {"Q", false, "Q##_#___"},
      {"K", true, "K###__##"},   {"P", true, "P###__##"},  {"BM", true, "BM___#___"},  {"Q", true, "Q####_##"},
  };
  test::HandResults results;
  const auto shape = [](const TableRow& row) {
    std::string text = row.cells[0];
    for (size_t c = 1; c < row.cells.size(); ++c) text += row.cells[c].empty() ? "_" : "#";
    return text;
  };
  const auto rowsNamed = [&](const AdjustedNetwork& adjusted) {
    std::map<std::string, std::string> byName;
    for (const TableRow& row : BuildPointRows(adjusted)) byName[row.cells[0]] = shape(row);
    return byName;
  };
  const std::map<std::string, std::string> before = rowsNamed(AdjustedNetwork(network));
  results.Estimate(planarOnly, 1100.01, 2100.02, 0.012, 0.01, 0.005, 0.3);
  results.Estimate(both, 1200.01, 2050.02, 0.014, 0.012, 0.006, 0.2);
  const std::map<std::string, std::string> after = rowsNamed(results.View(network));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.adjusted ? " adjusted" : " read"));
    std::string expected = c.cells;
    std::erase(expected, ' ');
    EXPECT_EQ((c.adjusted ? after : before).at(c.name), expected);
  }
  static_cast<void>(known);
  // The adjusted coordinates table leaves the same cells empty.
  for (const TableRow& row : BuildAdjustedRows(results.View(network))) {
    const std::string s = shape(row);
    if (row.cells[0] == "BM") {
      EXPECT_EQ(s, "BM__#");
    } else if (row.cells[0] == "P") {
      EXPECT_EQ(s, "P##_");
    }
  }
}

}  // namespace
}  // namespace varo
