// SPDX-License-Identifier: Apache-2.0
#include "export/result_tables.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace varo
