// SPDX-License-Identifier: Apache-2.0
#include "app/gnss_snooping.h"

#include <gtest/gtest.h>

#include <string>

#include "bench/gnss_generator.h"
#include "input/baseline_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

// Two baselines 6 cm and 8 cm wrong: each is left out in turn, the worse
// first, and then nothing is flagged; the network handed in keeps both.
TEST(SnoopGnssVectors, LeavesOutTheWrongVectorsWorstFirst) {
  const bench::GeneratedGnssNetwork generated = bench::GenerateGnssNetwork(
      {.points = 150, .seed = 91, .knownPoints = 4, .plantedErrorMetres = 0.08, .plantedBaseline = 300});
  CNetwork read;
  ReadBaselineText(read, generated.text);
  // The second error, 6 cm in Z on another baseline: the survey's records
  // are copied into a network of their own with it.
  const ObservationId secondId = read.Observations()[100].id;
  CNetwork rebuilt;
  for (const CStation& s : read.Stations()) rebuilt.GetGnssStation(s.name, s.isKnownXYZ)->givenXYZ = s.givenXYZ;
  for (Observation o : read.Observations()) {
    if (o.id == secondId) o.values[2] += 0.06;
    rebuilt.AddObservation(o);
  }
  test::RecordingSink messages;
  const SnoopingResult<GnssResult> snooped = SnoopGnssVectors(rebuilt, messages);
  ASSERT_EQ(snooped.end, SnoopingEnd::kNothingFlagged);
  ASSERT_EQ(snooped.leftOut.size(), 2u);
  EXPECT_EQ(snooped.leftOut[0].observation, ObservationId{301});
  EXPECT_EQ(snooped.leftOut[1].observation, secondId);
  EXPECT_EQ(snooped.leftOut[0].kind, kBaselineVectorCheck);
  EXPECT_GT(snooped.leftOut[0].w, snooped.leftOut[1].w);
  EXPECT_GT(snooped.leftOut[0].m0After, snooped.leftOut[1].m0After);
  EXPECT_TRUE(snooped.result->checks.global.passed);
  for (const Observation& o : rebuilt.Observations()) EXPECT_TRUE(o.active);
  EXPECT_FALSE(snooped.network->FindObservation(secondId)->active);
  EXPECT_EQ(snooped.result->summary.observations + 6, static_cast<int>(3 * rebuilt.Observations().size()));
}

}  // namespace
}  // namespace varo
