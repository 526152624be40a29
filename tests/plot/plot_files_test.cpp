// SPDX-License-Identifier: Apache-2.0
// The plot as PDF, SVG and PNG files.
#include "plot/plot_files.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "export/sample_network.h"
#include "support/test_support.h"

namespace varo::plot {
namespace {

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(PlotFiles, KindFromTheName) {
  EXPECT_EQ(PlotFileKindOf("a.pdf"), PlotFileKind::kPdf);
  EXPECT_EQ(PlotFileKindOf("网.SVG"), PlotFileKind::kSvg);
  EXPECT_EQ(PlotFileKindOf("x.Png"), PlotFileKind::kPng);
  EXPECT_EQ(PlotFileKindOf("x.htm"), std::nullopt);
  EXPECT_EQ(PlotFileKindOf("pdf"), std::nullopt);
}

TEST(PlotFiles, SvgHoldsEveryNameAndOneEllipsePerNewPoint) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  const std::string path = dir.Path("网.svg");
  ASSERT_TRUE(WritePlotFile(sample, path, PlotFileKind::kSvg, PlotPage{}));
  const std::string svg = test::ReadBytes(path);
  ASSERT_NE(svg.find("<svg"), std::string::npos);
  for (const char* name : {">K1<", ">K2<", ">P1<", ">导2<"}) EXPECT_EQ(Count(svg, name), 1u) << name;
  // Each new point: its error ellipse and its dot; each control point its
  // square; and the legend one of each.
  EXPECT_EQ(Count(svg, "<ellipse"), 2u + 1u);
  EXPECT_EQ(Count(svg, "<circle"), 2u + 1u);
  EXPECT_EQ(Count(svg, "fill=\"#00ff00\""), 2u + 1u);
}

TEST(PlotFiles, PdfAndPngOfTheChosenPage) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  ASSERT_TRUE(WritePlotFile(sample, dir.Path("p.pdf"), PlotFileKind::kPdf, PlotPage{}));
  EXPECT_EQ(test::ReadBytes(dir.Path("p.pdf")).rfind("%PDF-", 0), 0u);

  PlotPage a3Portrait{*PageSizeNamed("a3"), true};
  ASSERT_TRUE(WritePlotFile(sample, dir.Path("p.png"), PlotFileKind::kPng, a3Portrait));
  const QImage png(QString::fromStdString(dir.Path("p.png")), "PNG");
  ASSERT_FALSE(png.isNull());
  // A3 less 10 mm on each side at 150 dots per inch: 277 × 400 mm.
  EXPECT_EQ(png.width(), qRound(277 / 25.4 * kPngDotsPerInch));
  EXPECT_EQ(png.height(), qRound(400 / 25.4 * kPngDotsPerInch));
  EXPECT_EQ(png.pixelColor(0, 0), QColor(Qt::white));

  // A4 landscape by default.
  ASSERT_TRUE(WritePlotFile(sample, dir.Path("q.png"), PlotFileKind::kPng, PlotPage{}));
  const QImage landscape(QString::fromStdString(dir.Path("q.png")), "PNG");
  EXPECT_EQ(landscape.width(), qRound(277 / 25.4 * kPngDotsPerInch));
  EXPECT_EQ(landscape.height(), qRound(190 / 25.4 * kPngDotsPerInch));
}

TEST(PlotFiles, AFailedWriteSaysWhyAndLeavesNothing) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  const Outcome outcome = WritePlotFile(sample, dir.Path("no/such/p.pdf"), PlotFileKind::kPdf, PlotPage{});
  EXPECT_EQ(outcome.ending, Ending::kCannotWrite);
  EXPECT_NE(outcome.message.find("No such file or directory"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("")));
}

TEST(PlotFiles, PageNames) {
  EXPECT_EQ(PageSizeNamed("A4")->widthMm, 210);
  EXPECT_EQ(PageSizeNamed("letter")->name, "Letter");
  EXPECT_EQ(PageSizeNamed("A7"), std::nullopt);
}

}  // namespace
}  // namespace varo::plot
