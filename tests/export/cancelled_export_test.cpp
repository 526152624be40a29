// SPDX-License-Identifier: Apache-2.0
// Exports that are cancelled, before they start or after their first block
// of output: each ends with kCancelled, writes no further block, leaves the
// old target byte for byte (or no target where there was none) and no
// temporary file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/feedback.h"
#include "export/cass_writer.h"
#include "export/excel_writer.h"
#include "export/export_file.h"
#include "export/graphic_writer.h"
#include "export/quality_report.h"
#include "export/report_writer.h"
#include "export/workbook_writer.h"
#include "sample_network.h"
#include "support/test_support.h"

namespace varo {
namespace {


constexpr char kOldContent[] = "old content\r\n";
using test::FolderEntries;

// Enough stations that every text export takes several blocks: a traverse
// of adjusted points, each with its errors, ellipse and height.
const AdjustedNetwork& LargeNetwork() {
  static const CNetwork network = [] {
    constexpr int kStations = 12000;
    CNetwork n;
    n.title = "大网";
    CStation* previous = nullptr;
    for (int i = 0; i < kStations; ++i) {
      std::string name = "P";
      name += std::to_string(i);
      CStation& s = test::AddLocated(n, name, 1000.0 + 97.0 * (i % 90), 2000.0 + 101.0 * (i / 90), i < 2);
      s.coord.h = 40.0 + 0.01 * i;
      s.hasApproxH = true;
      if (previous != nullptr) previous->SetPlanarObservation(120.0, 0.5, &s);
      previous = &s;
    }
    return n;
  }();
  static const AdjustedNetwork adjusted = [] {
    test::HandResults results;
    for (const CStation& s : network.Stations())
      if (!s.isKnownXY) results.Estimate(s, s.coord.x, s.coord.y, 0.01, 0.008, 0.004, 0.3);
    return results.View(network);
  }();
  return adjusted;
}

Outcome WriteEmptyQualityReport(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  QualityReportContent content;
  content.title = adjusted.Network().title;
  return WriteQualityReport(content, path, feedback);
}

struct CancelCase {
  const char* name;
  const char* file;
  Outcome (*write)(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback);
  bool severalBlocks;  // the whole export takes more than one block
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

const CancelCase kCases[] = {
    {"WebReport", "out.htm", WriteReport, true},    {"WordReport", "out.doc", WriteReport, true},
    {"WebGraphic", "net.htm", WriteGraphic, true},  {"WordGraphic", "net.doc", WriteGraphic, true},
    {"Excel", "out.xls", WriteExcel, true},         {"Cass", "out.dat", WriteCass, true},
    {"Workbook", "out.xlsx", WriteWorkbook, false}, {"QualityReport", "qc.htm", WriteEmptyQualityReport, false},
};

class CancelledExport : public testing::TestWithParam<CancelCase> {};

TEST_P(CancelledExport, BeforeItStartsTouchesNothing) {
  const CancelCase& c = GetParam();
  test::TempDir dir;
  const std::string old = dir.Write(c.file, kOldContent);
  const std::string fresh = dir.Path(std::string("new-") + c.file);
  for (const std::string& path : {old, fresh}) {
    test::CancelAtReport cancel(0);
    const Outcome outcome = c.write(LargeNetwork(), path, cancel.feedback);
    EXPECT_EQ(outcome.ending, Ending::kCancelled) << path;
    EXPECT_EQ(outcome.subject, path);
    EXPECT_EQ(cancel.reports, 0);
  }
  EXPECT_EQ(test::ReadBytes(old), kOldContent);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{c.file});
}

TEST_P(CancelledExport, AfterItsFirstBlockKeepsTheOldFile) {
  const CancelCase& c = GetParam();
  test::TempDir dir;
  test::CancelAtReport never(-1);
  ASSERT_TRUE(c.write(LargeNetwork(), dir.Path(std::string("whole-") + c.file), never.feedback));
  if (c.severalBlocks) {
    EXPECT_GT(never.reports, 1);
  }

  const std::string old = dir.Write(c.file, kOldContent);
  const std::string fresh = dir.Path(std::string("new-") + c.file);
  for (const std::string& path : {old, fresh}) {
    test::CancelAtReport cancel(1);
    const Outcome outcome = c.write(LargeNetwork(), path, cancel.feedback);
    EXPECT_EQ(outcome.ending, Ending::kCancelled) << path;
    EXPECT_EQ(cancel.reports, 1) << "a block was written after the cancel";
  }
  EXPECT_EQ(test::ReadBytes(old), kOldContent);
  std::vector<std::string> left = FolderEntries(dir.Path(""));
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected{c.file, std::string("whole-") + c.file};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, CancelledExport, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CancelCase>& c) { return std::string(c.param.name); });

// The file itself: pieces put after the cancel are dropped, Stopped says
// so to the writer, and the blocks handed so far are reported in bytes.
TEST(ExportFile, ACancelSeenAtABlockStopsThePieces) {
  test::TempDir dir;
  const std::string path = dir.Write("out.txt", kOldContent);
  test::CancelAtReport cancel(2);
  ExportFile file(path, ExportFile::Content::kText, cancel.feedback);
  const std::string piece(1000, 'v');
  int put = 0;
  while (!file.Stopped() && put < 10000) {
    file.Put(piece);
    ++put;
  }
  EXPECT_EQ(cancel.reports, 2);
  EXPECT_LT(put, 10000);
  EXPECT_GE(cancel.last.count, 2 * 256 * 1024);
  EXPECT_EQ(file.Commit().ending, Ending::kCancelled);
  EXPECT_EQ(test::ReadBytes(path), kOldContent);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace varo
