// SPDX-License-Identifier: Apache-2.0
#include "export/cass_writer.h"
#include "export/excel_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "export_writers.h"
#include "sample_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::ReadBytes;

// The three coordinates differ in size, so a swapped column shows at once: Set takes 3000000.1234,
// 500000.5 and 12.3456, and the row must hold the second, then the first, then the height. Three
// decimals turn 12.3456 into 12.346. Raw bytes are compared because the CR before each LF is part
// of the format.
TEST(WriteCass, EastingBeforeNorthingWithTheFixedCode) {
  CNetwork network;
  CStation& a1 = *network.GetPlanarStation("A1", true);
  a1.coord.Set(3000000.1234, 500000.5, 12.3456);
  test::TempDir dir;
  const std::string path = dir.Path("a1.dat");
  ASSERT_TRUE(WriteCass(AdjustedNetwork(network), path));
  EXPECT_EQ(ReadBytes(path), "1\r\nA1,131100,500000.500,3000000.123,12.346\r\n");
}

// The same station as in the CASS test, but here the X value comes before the Y value and a header
// row stands in place of the point count. The expected header is spelled in hex escapes so that
// the encoding itself is checked, not just the decoded text.
TEST(WriteExcel, TabSeparatedColumnsUnderAGbkHeader) {
  CNetwork network;
  CStation& a1 = *network.GetPlanarStation("A1", true);
  a1.coord.Set(3000000.1234, 500000.5, 12.3456);
  test::TempDir dir;
  const std::string path = dir.Path("a1.xls");
  ASSERT_TRUE(WriteExcel(AdjustedNetwork(network), path));
  // 点名, X坐标, Y坐标, 高程 in GBK.
  EXPECT_EQ(ReadBytes(path),
            "\xB5\xE3\xC3\xFB\tX\xD7\xF8\xB1\xEA\tY\xD7\xF8\xB1\xEA\t\xB8\xDF\xB3\xCC\r\n"
            "A1\t3000000.123\t500000.500\t12.346\r\n");
}

TEST(CoordinateWriters, ThePointCountIsTheNumberOfRows) {
  // A levelling-only station (BM7) and a point that could not be located
  // (P9) have no place in the plane: the CASS file leaves them out rather
  // than put them at 0,0; the table lists every station.
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  CStation& h = *network.GetLevellingStation("BM7", true);
  h.coord.h = -3.0004;
  network.GetPlanarStation("P9", false);
  test::TempDir dir;
  ASSERT_TRUE(WriteCass(sample, dir.Path("n.dat")));
  ASSERT_TRUE(WriteExcel(sample, dir.Path("n.xls")));
  EXPECT_EQ(test::ReadExportText(dir.Path("n.dat")),
            "4\n"
            "K1,131100,1000.000,1000.000,50.000\n"
            "K2,131100,1300.000,1000.000,52.500\n"
            "P1,131100,1150.988,1200.012,55.123\n"
            "导2,131100,1400.250,1100.500,49.875\n");
  EXPECT_EQ(test::ReadExportText(dir.Path("n.xls")),
            "点名\tX坐标\tY坐标\t高程\n"
            "K1\t1000.000\t1000.000\t50.000\n"
            "K2\t1000.000\t1300.000\t52.500\n"
            "P1\t1200.012\t1150.988\t55.123\n"
            "导2\t1100.500\t1400.250\t49.875\n"
            "BM7\t0.000\t0.000\t-3.000\n"
            "P9\t0.000\t0.000\t0.000\n");
}

// Not a finite number, or so large that no survey holds it (a height of
// 1e300 m would print 300 digits): the cell is left empty.
TEST(CoordinateWriters, AValueThatCouldNotBeComputedIsLeftEmpty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CNetwork network;
  CStation& k = *network.GetPlanarStation("K", true);
  k.coord.Set(10.0, 20.0, 5.0);
  CStation& p = *network.GetPlanarStation("P", false);
  p.hasApproxXY = true;
  p.coord.Set(1.0, 2.0, 1.5);
  CStation& q = *network.GetPlanarStation("Q", false);
  q.hasApproxXY = true;
  q.coord.Set(999999999999999.0, -1e15, -1e300);
  test::HandResults results;
  results.Estimate(p, nan, std::numeric_limits<double>::infinity());
  test::TempDir dir;
  ASSERT_TRUE(WriteCass(results.View(network), dir.Path("n.dat")));
  ASSERT_TRUE(WriteExcel(results.View(network), dir.Path("n.xls")));
  EXPECT_EQ(test::ReadExportText(dir.Path("n.dat")),
            "3\nK,131100,20.000,10.000,5.000\nP,131100,,,1.500\nQ,131100,,999999999999999.000,\n");
  EXPECT_EQ(test::ReadExportText(dir.Path("n.xls")),
            "点名\tX坐标\tY坐标\t高程\nK\t10.000\t20.000\t5.000\nP\t\t\t1.500\nQ\t999999999999999.000\t\t\n");
}

// Neither format escapes markup or doubles quotes, so the ampersand, angle brackets and quote must
// come through unchanged.
TEST(CoordinateWriters, NamesAreWrittenAsTheyAre) {
  CNetwork network;
  network.GetPlanarStation("A&<B>\"", true);
  test::TempDir dir;
  ASSERT_TRUE(WriteCass(AdjustedNetwork(network), dir.Path("n.dat")));
  ASSERT_TRUE(WriteExcel(AdjustedNetwork(network), dir.Path("n.xls")));
  EXPECT_EQ(ReadBytes(dir.Path("n.dat")), "1\r\nA&<B>\",131100,0.000,0.000,0.000\r\n");
  EXPECT_EQ(test::ReadExportText(dir.Path("n.xls")),
            "点名\tX坐标\tY坐标\t高程\nA&<B>\"\t0.000\t0.000\t0.000\n");
}

// A spreadsheet opening either file would run a name that begins like a
// formula, and a tab or CR would make another cell or line.
TEST(CoordinateWriters, NamesASpreadsheetWouldRunOrSplitAreNeutralised) {
  // Both files must write the same replacement. Only the first character decides on the
  // apostrophe, so P-1 stays as it is, and a leading tab that has become a space needs none:
  // "\t=1" gives " =1".
  const struct {
    const char* name;
    const char* written;
  } cases[] = {
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+1", "'+1"},
      {"-2", "'-2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"A\tB", "A B"},
      {"A\rB", "A B"},
      {"\t=1", " =1"},
      {"P-1", "P-1"},
      {"导=1", "导=1"},
  };
  // A fresh network for each name keeps the CASS count at 1.
  for (const auto& c : cases) {
    CNetwork network;
    network.GetPlanarStation(c.name, false)->hasApproxXY = true;  // located, so the CASS file lists it
    test::TempDir dir;
    ASSERT_TRUE(WriteCass(AdjustedNetwork(network), dir.Path("n.dat")));
    ASSERT_TRUE(WriteExcel(AdjustedNetwork(network), dir.Path("n.xls")));
    EXPECT_EQ(test::ReadExportText(dir.Path("n.dat")), "1\n" + std::string(c.written) + ",131100,0.000,0.000,0.000\n")
        << c.name;
    EXPECT_EQ(test::ReadExportText(dir.Path("n.xls")),
              "点名\tX坐标\tY坐标\t高程\n" + std::string(c.written) + "\t0.000\t0.000\t0.000\n")
        << c.name;
  }
}

// An empty network is a successful export, not an error: the CASS file still states its count of
// 0.
TEST(CoordinateWriters, NetworkWithoutStationsHasHeadersOnly) {
  CNetwork network;
  test::TempDir dir;
  ASSERT_TRUE(WriteCass(AdjustedNetwork(network), dir.Path("n.dat")));
  ASSERT_TRUE(WriteExcel(AdjustedNetwork(network), dir.Path("n.xls")));
  EXPECT_EQ(ReadBytes(dir.Path("n.dat")), "0\r\n");
  EXPECT_EQ(test::ReadExportText(dir.Path("n.xls")), "点名\tX坐标\tY坐标\t高程\n");
}

}  // namespace
}  // namespace varo
