// SPDX-License-Identifier: Apache-2.0
// The steps of a window's work run again on the same network give the same
// results: an adjustment starts from the approximate values, which no
// adjustment changes.
#include "app/steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "bench/network_generator.h"
#include "core/adjusted_network.h"
#include "core/network.h"
#include "core/text_codec.h"
#include "export/result_tables.h"
#include "support/test_support.h"

namespace varo {
namespace {

std::string FileText(const std::string& path) {
  std::string text, reason;
  EXPECT_TRUE(ReadTextFile(path, text, reason)) << path << ": " << reason;
  return text;
}

// Everything the tables print of the network with its results, and the summaries.
std::vector<std::vector<std::string>> Printed(const AdjustedNetwork& adjusted) {
  std::vector<std::vector<std::string>> cells;
  for (const ResultTable table : {ResultTable::kPoint, ResultTable::kAdjusted, ResultTable::kDistance,
                                  ResultTable::kLevelling, ResultTable::kChecks})
    for (const TableRow& row : BuildTableRows(table, adjusted)) cells.push_back(row.cells);
  for (const AdjustmentSummary& s : {adjusted.PlanarSummary(), adjusted.LevellingSummary()})
    cells.push_back({std::to_string(s.m0), std::to_string(s.redundancy), std::to_string(s.unknowns),
                     std::to_string(s.observations), std::to_string(s.iterations)});
  return cells;
}

struct RerunCase {
  const char* name;
  std::string planar;     // file texts, empty when there is none
  std::string levelling;
};

void PrintTo(const RerunCase& c, std::ostream* out) { *out << c.name; }

class Rerun : public testing::TestWithParam<RerunCase> {};

TEST_P(Rerun, AnAdjustmentRunAgainGivesTheSameResults) {
  CNetwork network;
  test::RecordingSink messages;
  const RerunCase& c = GetParam();
  if (!c.planar.empty()) {
    ASSERT_TRUE(ReadObservations(network, ObservationKind::kPlanar, c.planar, messages, "p.txt").outcome);
  }
  if (!c.levelling.empty()) {
    ASSERT_TRUE(ReadObservations(network, ObservationKind::kLevelling, c.levelling, messages, "h.txt").outcome);
  }
  ASSERT_TRUE(ApproximateCoordinates(network, messages));
  if (!c.levelling.empty()) {
    ASSERT_TRUE(ApproximateHeights(network, messages));
  }

  const std::size_t before = messages.messages.size();
  const Adjustment<PlanarResult> first = AdjustPlanar(network, messages);
  Adjustment<LevellingResult> firstHeights;
  if (!c.levelling.empty()) {
    firstHeights = AdjustLevelling(network, messages);
    ASSERT_TRUE(firstHeights.outcome);
  }
  ASSERT_TRUE(first.outcome);
  ASSERT_GT(first.result->summary.iterations, 1);  // the first run moved the points
  const auto once = Printed(AdjustedNetwork(network, first.result, firstHeights.result));
  const std::vector<std::string> firstMessages(messages.messages.begin() + before, messages.messages.end());
  messages.messages.resize(before);

  const Adjustment<PlanarResult> second = AdjustPlanar(network, messages);
  Adjustment<LevellingResult> secondHeights;
  if (!c.levelling.empty()) {
    secondHeights = AdjustLevelling(network, messages);
    ASSERT_TRUE(secondHeights.outcome);
  }
  EXPECT_TRUE(second.outcome);
  EXPECT_NE(second.result, first.result);  // results of their own
  EXPECT_EQ(Printed(AdjustedNetwork(network, second.result, secondHeights.result)), once);
  const std::vector<std::string> secondMessages(messages.messages.begin() + before, messages.messages.end());
  EXPECT_EQ(secondMessages, firstMessages);
}

RerunCase Generated(int points) {
  bench::PlanarNetworkSpec spec;
  spec.points = points;
  spec.seed = 11;
  return {"Generated", bench::GeneratePlanarFile(spec), ""};
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Rerun,
    testing::Values(RerunCase{"Examples", FileText(test::ExamplePath("导线网.txt")),
                              FileText(test::ExamplePath("水准网.txt"))},
                    Generated(60)),  // sparse by its size
    [](const testing::TestParamInfo<RerunCase>& c) { return std::string(c.param.name); });

// Planar coordinates by name after reading, approximating and adjusting a
// planar file.
std::vector<std::pair<std::string, std::pair<double, double>>> AdjustedCoordinates(const std::string& path,
                                                                                   Outcome& approximated) {
  CNetwork network;
  test::RecordingSink messages;
  EXPECT_TRUE(ReadObservations(network, ObservationKind::kPlanar, FileText(path), messages, path).outcome);
  approximated = ApproximateCoordinates(network, messages);
  const Adjustment<PlanarResult> adjustment = AdjustPlanar(network, messages);
  EXPECT_TRUE(adjustment.outcome);
  const AdjustedNetwork adjusted(network, adjustment.result);
  std::vector<std::pair<std::string, std::pair<double, double>>> coordinates;
  for (const CStation& s : network.Stations()) coordinates.push_back({s.name, {adjusted.X(s), adjusted.Y(s)}});
  std::sort(coordinates.begin(), coordinates.end());
  return coordinates;
}

// Two networks in one file, each with known points of its own, are both
// placed and adjusted: every point where the network gives it when it is
// adjusted alone (the first is the example, the second the same figure
// renamed and moved, with two of its three known points).
TEST(ApproximateCoordinates, EachPartWithAFrameOfItsOwnIsAdjusted) {
  Outcome outcome;
  auto alone = AdjustedCoordinates(test::ExamplePath("导线网.txt"), outcome);
  ASSERT_TRUE(outcome);
  auto second = AdjustedCoordinates(test::TestDataPath("cli/second_network.txt"), outcome);
  ASSERT_TRUE(outcome);
  alone.insert(alone.end(), second.begin(), second.end());
  std::sort(alone.begin(), alone.end());

  const auto both = AdjustedCoordinates(test::TestDataPath("cli/two_networks.txt"), outcome);
  EXPECT_TRUE(outcome) << outcome.subject;
  ASSERT_EQ(both.size(), alone.size());
  for (size_t i = 0; i < both.size(); ++i) {
    EXPECT_EQ(both[i].first, alone[i].first);
    EXPECT_NEAR(both[i].second.first, alone[i].second.first, 1e-6) << both[i].first;
    EXPECT_NEAR(both[i].second.second, alone[i].second.second, 1e-6) << both[i].first;
  }
}

}  // namespace
}  // namespace varo
