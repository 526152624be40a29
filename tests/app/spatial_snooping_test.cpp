// SPDX-License-Identifier: Apache-2.0
// The combined 3D adjustment as a step, and its data snooping, on a
// generated total-station survey held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adjust/approx_coordinates.h"
#include "app/snooping.h"
#include "app/spatial_steps.h"
#include "bench/spatial_generator.h"
#include "core/angles.h"
#include "core/number_text.h"
#include "core/trig_observation.h"
#include "export/spatial_section.h"
#include "support/test_support.h"

namespace varo {
namespace {

bench::GeneratedSpatialNetwork Survey(int points, std::uint64_t seed) {
  bench::SpatialNetworkSpec spec;
  spec.planar.points = points;
  spec.planar.seed = seed;
  return bench::GenerateApproximatedSpatialNetwork(spec);
}

// The n-th typed observation of that kind, counted from the end.
ObservationId NthOfKind(const CNetwork& network, std::string_view kind, int n) {
  std::vector<ObservationId> ids;
  for (const Observation& o : network.Observations())
    if (o.kind == kind) ids.push_back(o.id);
  return ids[ids.size() - 1 - static_cast<std::size_t>(n)];
}

void Offset(CNetwork& network, ObservationId id, double by) {
  Observation o = *network.FindObservation(id);
  o.values[0] += by;
  network.ReplaceObservation(o);
}

// A zenith angle 25″ off and a slope distance 4 cm off, in different parts
// of the network: snooping leaves out both first, and beside them only the
// chance flags of the 0.1 % test (some five of the 5,000 observations),
// each close to the critical value.
TEST(SnoopSpatial, LeavesOutTheWrongPointingsAndNothingElse) {
  bench::GeneratedSpatialNetwork generated = Survey(300, 8);
  CNetwork& network = generated.network;
  const ObservationId zenith = NthOfKind(network, kZenithAngleKind, 40);
  const ObservationId slope = NthOfKind(network, kSlopeDistanceKind, 400);
  Offset(network, zenith, 25.0 / kSecondsPerRadian);
  Offset(network, slope, 0.04);

  test::RecordingSink messages;
  const Adjustment<SpatialResult> first = AdjustSpatial(network, messages);
  ASSERT_TRUE(first.outcome.Done());
  EXPECT_FALSE(first.result->checks.global.passed);
  const ObservationCheck* largest = LargestFlagged(first.result->checks);
  ASSERT_NE(largest, nullptr);
  EXPECT_TRUE(largest->observation == zenith || largest->observation == slope);

  const SnoopingResult<SpatialResult> snooped = SnoopSpatial(network, messages);
  EXPECT_EQ(snooped.end, SnoopingEnd::kNothingFlagged);
  ASSERT_GE(snooped.leftOut.size(), 2u);
  const std::vector<ObservationId> firstTwo{snooped.leftOut[0].observation, snooped.leftOut[1].observation};
  EXPECT_NE(std::find(firstTwo.begin(), firstTwo.end(), zenith), firstTwo.end());
  EXPECT_NE(std::find(firstTwo.begin(), firstTwo.end(), slope), firstTwo.end());
  for (std::size_t i = 2; i < snooped.leftOut.size(); ++i) EXPECT_LT(std::fabs(snooped.leftOut[i].w), 4.0);
  EXPECT_LE(snooped.leftOut.size(), 12u);
  EXPECT_TRUE(snooped.result->checks.global.passed);
  // The survey it was given keeps every observation.
  EXPECT_TRUE(network.FindObservation(zenith)->active);
}

// Points that no zenith angle joins to a known height are named, take no
// part, and the others are adjusted.
TEST(AdjustSpatial, NamesThePointsWithoutHeight) {
  bench::GeneratedSpatialNetwork generated = Survey(60, 3);
  CNetwork& network = generated.network;
  const CStation& cut = *network.FindStation(generated.truth[30].name);
  for (const Observation& o : network.Observations())
    if (o.kind == kZenithAngleKind && (o.station == cut.index || o.target == cut.index))
      network.SetObservationActive(o.id, false);
  test::RecordingSink messages;
  const Adjustment<SpatialResult> adjusted = AdjustSpatial(network, messages);
  EXPECT_TRUE(adjusted.outcome.Done());
  ASSERT_EQ(adjusted.result->unheighted, std::vector<std::string>{cut.name});
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages.front().find(cut.name), std::string::npos);
  EXPECT_EQ(adjusted.result->points.size() + 1, generated.truth.size());
}

// The section varo-cli prints: a row per point with its held values
// marked, the summary, the global test and a row per observation.
TEST(SpatialSection, ListsThePointsTheTestsAndEveryObservation) {
  bench::GeneratedSpatialNetwork generated = Survey(40, 5);
  test::RecordingSink messages;
  const Adjustment<SpatialResult> adjusted = AdjustSpatial(generated.network, messages);
  ASSERT_TRUE(adjusted.outcome.Done());
  const std::string text = SpatialSectionText(*adjusted.result);
  for (const bench::TrueSpatialPoint& t : generated.truth)
    EXPECT_NE(text.find("\n" + t.name + "\t"), std::string::npos);
  const CStation& known = *generated.network.FindStation(generated.truth.front().name);
  ASSERT_TRUE(known.isKnownXY && known.isKnownH);
  EXPECT_NE(text.find("\n" + known.name + "\t" + FormatFixed(known.given.x, 3) + "*\t"), std::string::npos);
  EXPECT_NE(text.find("三维平差: m0 = " + FormatFixed(adjusted.result->summary.m0, 3) + "″"), std::string::npos);
  EXPECT_NE(text.find("三维网整体检验: "), std::string::npos);
  std::size_t rows = 0;
  for (std::size_t at = text.find("\t天顶距\t"); at != std::string::npos; at = text.find("\t天顶距\t", at + 1)) ++rows;
  std::size_t zeniths = 0;
  for (const Observation& o : generated.network.Observations()) zeniths += o.kind == kZenithAngleKind;
  EXPECT_EQ(rows, zeniths);
}

// A survey whose lines hold slope distances alone: the planar approximation
// places its points from their reduced horizontal distances, which the 3D
// adjustment then does not count as observations of their own.
TEST(ApproximateForSpatial, PlacesASurveyOfSlopeDistancesAlone) {
  bench::SpatialNetworkSpec spec;
  spec.planar.points = 200;
  spec.planar.seed = 12;
  bench::GeneratedSpatialNetwork generated = bench::GenerateSpatialNetwork(spec);
  CNetwork& network = generated.network;
  for (CStation& s : network.Stations())
    for (CObservation& o : s.directions) o.distance = 0.0;
  test::RecordingSink messages;
  ASSERT_TRUE(PointingsLackApproximations(network));
  ASSERT_TRUE(ApproximateForSpatial(network, messages).Done()) << messages.messages.front();
  EXPECT_FALSE(PointingsLackApproximations(network));
  const Adjustment<SpatialResult> adjusted = AdjustSpatial(network, messages);
  ASSERT_TRUE(adjusted.outcome.Done());
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
  EXPECT_NEAR(adjusted.result->summary.m0, spec.planar.sigmaDirectionSeconds, 0.15);
  for (const ObservationCheck& c : adjusted.result->checks.observations) EXPECT_NE(c.kind, CheckedKind::kDistance);
  for (const SpatialEstimate& e : adjusted.result->points) {
    const auto t = std::find_if(generated.truth.begin(), generated.truth.end(),
                                [&](const bench::TrueSpatialPoint& p) { return p.name == e.name; });
    ASSERT_NE(t, generated.truth.end());
    if (!e.heldXY) {
      EXPECT_LT(std::hypot(e.x - t->x, e.y - t->y), 5 * e.mp) << e.name;
    }
    if (!e.heldH) {
      EXPECT_LT(std::fabs(e.h - t->h), 5 * e.mh) << e.name;
    }
  }
}

}  // namespace
}  // namespace varo
