// SPDX-License-Identifier: Apache-2.0
// The four exports of the sample network, byte for byte against reviewed
// files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_writers.h"
#include "sample_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

// Writes the sample network once per case through the writer the case selects, and compares the
// bytes with the stored file of the same name. The file name serves both as output name in a
// temporary directory and as key to the expected file. Report and graphic run twice, since their
// output depends on the extension.
struct GoldenCase {
  const char* file;
  int writer;  // index into kExportWriters
};

class GoldenFile : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFile, SampleNetworkIsWrittenExactly) {
  const test::ExportWriter& writer = test::kExportWriters[GetParam().writer];
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  const std::string path = dir.Path(GetParam().file);
  const Outcome status = writer.write(sample, path);
  // Stops here on failure, so that a file that was not written is not compared.
  ASSERT_TRUE(status) << status.message;
  EXPECT_EQ(test::ReadBytes(path), test::ReadBytes(test::TestDataPath(std::string("export/") + GetParam().file)));
  // Called only for its line end checks; the returned text is not needed.
  test::ReadExportText(path);  // CR LF everywhere
}

INSTANTIATE_TEST_SUITE_P(Exports, GoldenFile,
                         testing::Values(GoldenCase{"sample_report.htm", 0}, GoldenCase{"sample_report.doc", 0},
                                         GoldenCase{"sample_graphic.htm", 1}, GoldenCase{"sample_graphic.doc", 1},
                                         GoldenCase{"sample.xls", 2}, GoldenCase{"sample.dat", 3}),
                         [](const testing::TestParamInfo<GoldenCase>& c) {
                           std::string name = test::kExportWriters[c.param.writer].name;
                           // Test names must be unique within the suite, and the .htm and .doc
                           // cases share a writer: index 0 gives Report and
                           // ReportForWordProcessor.
                           if (std::string(c.param.file).ends_with(".doc")) name += "ForWordProcessor";
                           return name;
                         });

}  // namespace
}  // namespace varo
