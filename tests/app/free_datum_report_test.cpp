// SPDX-License-Identifier: Apache-2.0
// The report of a free network has its datum section: the rank defect in
// words and the test of the known points; a network its known points hold
// has none.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/steps.h"
#include "core/adjusted_network.h"
#include "core/text_codec.h"
#include "export/report_writer.h"
#include "support/test_support.h"

namespace varo {
namespace {

std::string ReportOf(const CNetwork& network, const Settings& settings, const test::TempDir& dir) {
  test::RecordingSink messages;
  const Adjustment<PlanarResult> adjusted = AdjustPlanar(network, messages, settings);
  EXPECT_TRUE(adjusted.outcome.Done());
  const std::string path = dir.Path("report.htm");
  EXPECT_TRUE(WriteReport(AdjustedNetwork(network, adjusted.result), path).Done());
  return DecodeFileText(test::ReadBytes(path));
}

TEST(FreeDatumReport, HasTheDatumSectionOnlyWhenFree) {
  CNetwork network;
  test::RecordingSink messages;
  ReadObservations(network, ObservationKind::kPlanar, test::ReadBytes(test::ExamplePath("导线网.txt")), messages,
                   "导线网.txt");
  ASSERT_TRUE(ApproximateCoordinates(network, messages).Done());
  const test::TempDir dir;
  Settings free;
  free.datum = DatumChoice::kInnerConstraints;
  const std::string report = ReportOf(network, free, dir);
  EXPECT_NE(report.find("[平面网自由网基准]"), std::string::npos);
  EXPECT_NE(report.find("网的秩亏数 = 3：缺少平移和旋转基准。已知点检验: 通过"), std::string::npos);
  EXPECT_NE(report.find("<td>GPS03</td>"), std::string::npos);
  EXPECT_EQ(ReportOf(network, Settings{}, dir).find("自由网基准"), std::string::npos);
}

}  // namespace
}  // namespace varo
