// SPDX-License-Identifier: Apache-2.0
// Variance component estimation on generated networks whose true
// precision is known.
#include "app/variance_components.h"

#include <gtest/gtest.h>

#include <string>

#include "app/steps.h"
#include "bench/network_generator.h"
#include "support/test_support.h"

namespace varo {
namespace {

#ifdef VARO_SANITIZE
constexpr int kPoints = 150;
#else
constexpr int kPoints = 500;
#endif

// Directions measured at 1.5″ and distances at 3 mm + 2 ppm, but the file
// says 3″ and 1.5 mm + 1 ppm: the first round's factors show which way
// (the truth is ¼ for the directions and 4 for the distances; a first round
// weighted wrongly gives the redundancy to the wrong group and falls
// short), and the refinement returns to the precision the network was
// measured with.
TEST(VarianceComponents, RefineWrongAPrioriErrorsToTheTrueOnes) {
  std::string text = bench::GeneratePlanarFile({.points = kPoints, .seed = 17});
  ASSERT_EQ(text.rfind("1.5,3.0,2.0", 0), 0u);
  text.replace(0, 11, "3.0,1.5,1.0");
  CNetwork network;
  test::RecordingSink messages;
  ReadObservations(network, ObservationKind::kPlanar, text, messages, "net.txt");
  ASSERT_TRUE(ApproximateCoordinates(network, messages).Done());

  const VarianceRefinement refined = RefinePlanarVariances(network, messages);
  ASSERT_TRUE(refined.outcome.Done());
  ASSERT_TRUE(refined.converged);
  ASSERT_GE(refined.rounds.size(), 2u);
  const VarianceRound& first = refined.rounds.front();
  ASSERT_EQ(first.components.size(), 2u);
  EXPECT_EQ(first.components[0].kind, CheckedKind::kDirection);
  EXPECT_LT(first.components[0].factor, 0.7);
  EXPECT_EQ(first.components[1].kind, CheckedKind::kDistance);
  EXPECT_GT(first.components[1].factor, 1.5);
  // The groups share the redundancy.
  EXPECT_NEAR(first.components[0].redundancy + first.components[1].redundancy,
              static_cast<double>(AdjustPlanar(network, messages).result->checks.redundancy), 1e-6);

  const VarianceRound& last = refined.rounds.back();
  EXPECT_NEAR(last.sigmaDirection, 1.5, 0.1);
  EXPECT_NEAR(last.sigmaDistConst, 3.0, 0.3);
  EXPECT_NEAR(last.sigmaDistPpm, 2.0, 0.2);
  EXPECT_NEAR(last.m0, last.sigmaDirection, 0.02 * last.sigmaDirection);  // every factor 1
  // The network given keeps its standard errors.
  EXPECT_EQ(network.sigmaDirection, 3.0);
}

}  // namespace
}  // namespace varo
