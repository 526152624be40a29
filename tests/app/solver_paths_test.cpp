// SPDX-License-Identifier: Apache-2.0
// The sparse path against the packed one, the reference, on whole networks:
// every bundled example, every reader fixture and generated networks. Both
// solve the same least-squares problem (the sparse planar build keeps the
// sets' orientations as unknowns); their corrections, [pvv] and the blocks
// of Q agree to 1e-9; and everything printed — the result tables, the
// report, the spreadsheet and the CASS file — is identical, as are the
// messages of networks that cannot be solved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "app/steps.h"
#include "bench/network_generator.h"
#include "core/adjusted_network.h"
#include "core/text_codec.h"
#include "export/cass_writer.h"
#include "export/excel_writer.h"
#include "export/report_writer.h"
#include "export/result_tables.h"
#include "sparse/packed_solver.h"
#include "sparse/sparse_normals.h"
#include "sparse/sparse_solver.h"
#include "support/test_support.h"

namespace varo {
namespace {

constexpr double kAgreement = 1e-9;  // relative

// Generated networks: from the smallest whose packed system is past 40
// unknowns (25 points: 42) to as large as the packed path finishes in
// reasonable time, smaller under the sanitizers, which slow it many times
// over.
#ifdef VARO_SANITIZE
constexpr int kPlanarPoints[] = {40, 120};
constexpr int kLevellingBenchmarks[] = {100, 400};
#else
constexpr int kPlanarPoints[] = {25, 60, 400};
constexpr int kLevellingBenchmarks[] = {300, 800};
#endif

struct DataFile {
  ObservationKind kind;
  std::string text;  // UTF-8
};

std::string FileText(const std::string& path) {
  std::string text;
  std::string reason;
  EXPECT_TRUE(ReadTextFile(path, text, reason)) << path << ": " << reason;
  return text;
}

// One window's network taken through the workflow's steps, the normal
// equations stored and solved on the given path. The adjustment is taken
// in its two halves, so that the normal equations of the two paths can be
// compared before they are solved.
class WindowRun {
 public:
  WindowRun(const std::vector<DataFile>& files, SolverPath path) : path_(path) {
    network.title = "网";
    for (const DataFile& file : files) {
      const TracksRead read = ReadObservations(network, file.kind, file.text, messages, "f.txt").tracks;
      planar = planar || read.planar;
      levelling = levelling || read.levelling;
    }
    if (planar) static_cast<void>(ApproximateCoordinates(network, messages));  // troubled networks find no frame
    if (levelling) static_cast<void>(ApproximateHeights(network, messages));
  }

  void BuildPlanar() { planarSystem = std::make_unique<PlanarSystem>(network, messages, path_); }
  void SolvePlanarNetwork() {
    static_cast<void>(planarSystem->Solve(messages));
    planarResult = std::make_shared<const PlanarResult>(planarSystem->Result());
  }
  void BuildLevelling() { levellingSystem = std::make_unique<LevellingSystem>(network, messages, path_); }
  void SolveLevellingNetwork() {
    static_cast<void>(levellingSystem->Solve(messages));
    levellingResult = std::make_shared<const LevellingResult>(levellingSystem->Result());
  }
  // The network as the outputs show it with the results so far.
  AdjustedNetwork Adjusted() const { return AdjustedNetwork(network, planarResult, levellingResult); }

  std::unique_ptr<PlanarSystem> planarSystem;
  std::shared_ptr<const PlanarResult> planarResult;
  std::shared_ptr<const LevellingResult> levellingResult;
  std::unique_ptr<LevellingSystem> levellingSystem;
  CNetwork network;
  test::RecordingSink messages;
  bool planar = false;
  bool levelling = false;

 private:
  SolverPath path_;
};

// Without direction sets both paths build N and W with the same arithmetic:
// every element of the sparse pattern equals the packed one to the bit, and
// the packed triangle holds nothing outside the pattern. (A planar sparse
// build keeps the sets' orientations as unknowns, which the packed build
// reduces away; there the solutions are compared.)
template <typename System>
void ExpectSameNormalEquations(const System& packed, const System& sparse) {
  ASSERT_FALSE(packed.IsSparse());
  ASSERT_TRUE(sparse.IsSparse());
  const SparseNormals& normals = sparse.SparseNormalEquations();
  const PackedTriangle& matrix = packed.PackedNormals();
  const int n = SparseUnknownCount(normals);
  ASSERT_EQ(matrix.Order(), n);
  EXPECT_EQ(sparse.RightHandSide(), packed.RightHandSide());
  std::size_t mismatches = 0;
  std::size_t stored = 0;
  for (int c = 0; c < n; ++c) {
    for (int p = normals.columnStarts[c]; p < normals.columnStarts[c + 1]; ++p) {
      mismatches += normals.values[p] != matrix(normals.rows[p], c);
      stored += matrix(normals.rows[p], c) != 0.0;
    }
  }
  EXPECT_EQ(mismatches, 0u);
  const auto nonZero = std::count_if(matrix.Values().begin(), matrix.Values().end(), [](double v) { return v != 0.0; });
  EXPECT_EQ(static_cast<std::size_t>(nonZero), stored) << "the packed matrix has elements outside the pattern";
}

// Corrections, [pvv] and the blocks of Q the precision reads (2 × 2 per
// station for a planar network, the diagonal for a levelling network), over
// the unknowns of the packed system: the sparse one may hold the sets'
// orientations after them.
template <typename System>
void ExpectSameSolution(const System& packedSystem, const System& sparseSystem, int blockSize,
                        const std::vector<int>& order) {
  SparseNormals normals = sparseSystem.SparseNormalEquations();
  PackedTriangle packed = packedSystem.PackedNormals();
  const double pll = packedSystem.Pll();
  const int n = packed.Order();
  ASSERT_EQ(SparseUnknownCount(normals), n + static_cast<int>(normals.orientationOwners.size()));
  std::vector<double> x(static_cast<std::size_t>(n));
  const ReductionResult reference = SolveNormals(packed, packedSystem.RightHandSide(), x, pll);
  std::vector<double> y(static_cast<std::size_t>(SparseUnknownCount(normals)));
  const ReductionResult result = SolveSparseNormals(normals, sparseSystem.RightHandSide(), y, pll, order);
  ASSERT_EQ(result.unsolvableColumn, reference.unsolvableColumn);
  if (reference.unsolvableColumn) return;
  InvertReducedNormals(packed);

  double largest = 0.0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, std::fabs(x[i]));
  int worse = 0;
  for (int i = 0; i < n; ++i) {
    // Against each correction, or against a thousandth of the largest for
    // a correction near zero.
    if (std::fabs(y[i] - x[i]) > kAgreement * std::max(std::fabs(x[i]), 1e-3 * largest)) {
      ADD_FAILURE() << "correction " << i << ": " << y[i] << " against " << x[i];
      if (++worse > 5) return;
    }
  }
  EXPECT_NEAR(result.pvv, reference.pvv, kAgreement * std::max(reference.pvv, 1e-6 * pll));
  for (int first = 0; first + blockSize <= n; first += blockSize) {
    for (int i = first; i < first + blockSize; ++i) {
      for (int j = first; j <= i; ++j) {
        const double sparseQ = normals.values[SparseElementIndex(normals, i, j)];
        const double scale = std::sqrt(packed.At(i, i) * packed.At(j, j));
        if (std::fabs(sparseQ - packed.At(i, j)) > kAgreement * scale) {
          ADD_FAILURE() << "Q(" << i << ", " << j << "): " << sparseQ << " against " << packed.At(i, j);
          if (++worse > 5) return;
        }
      }
    }
  }
}

std::vector<std::vector<std::string>> Cells(const std::vector<TableRow>& rows) {
  std::vector<std::vector<std::string>> cells;
  for (const TableRow& row : rows) cells.push_back(row.cells);
  return cells;
}

std::string Export(Outcome (*write)(const AdjustedNetwork&, const std::string&, const Feedback&),
                   const AdjustedNetwork& adjusted, const std::string& path) {
  EXPECT_TRUE(write(adjusted, path, NoFeedback()));
  return test::ReadBytes(path);
}

// Everything the program prints of the two networks, cell by cell and byte
// by byte.
void ExpectSamePrintedResults(WindowRun& packed, WindowRun& sparse) {
  EXPECT_EQ(sparse.messages.messages, packed.messages.messages);
  const AdjustedNetwork p = packed.Adjusted();
  const AdjustedNetwork s = sparse.Adjusted();
  EXPECT_EQ(Cells(BuildPointRows(s)), Cells(BuildPointRows(p)));
  EXPECT_EQ(Cells(BuildAdjustedRows(s)), Cells(BuildAdjustedRows(p)));
  EXPECT_EQ(Cells(BuildDistanceRows(s)), Cells(BuildDistanceRows(p)));
  EXPECT_EQ(Cells(BuildLevellingRows(s)), Cells(BuildLevellingRows(p)));
  for (int AdjustmentSummary::*summary :
       {&AdjustmentSummary::redundancy, &AdjustmentSummary::unknowns, &AdjustmentSummary::observations}) {
    EXPECT_EQ(s.PlanarSummary().*summary, p.PlanarSummary().*summary);
    EXPECT_EQ(s.LevellingSummary().*summary, p.LevellingSummary().*summary);
  }
  test::TempDir dir;
  EXPECT_EQ(Export(WriteReport, s, dir.Path("sparse.htm")), Export(WriteReport, p, dir.Path("packed.htm")));
  EXPECT_EQ(Export(WriteExcel, s, dir.Path("sparse.xls")), Export(WriteExcel, p, dir.Path("packed.xls")));
  EXPECT_EQ(Export(WriteCass, s, dir.Path("sparse.dat")), Export(WriteCass, p, dir.Path("packed.dat")));
}

// The whole comparison on one set of files.
void ExpectPathsAgree(const std::vector<DataFile>& files) {
  WindowRun packed(files, SolverPath::kPacked);
  WindowRun sparse(files, SolverPath::kSparse);
  ASSERT_EQ(sparse.planar, packed.planar);
  ASSERT_EQ(sparse.levelling, packed.levelling);
  if (packed.planar) {
    packed.BuildPlanar();
    sparse.BuildPlanar();
    {
      SCOPED_TRACE("planar");
      ExpectSameSolution(*packed.planarSystem, *sparse.planarSystem, 2, sparse.planarSystem->EliminationOrder());
    }
    packed.SolvePlanarNetwork();
    sparse.SolvePlanarNetwork();
  }
  if (packed.levelling) {
    packed.BuildLevelling();
    sparse.BuildLevelling();
    {
      SCOPED_TRACE("levelling");
      ExpectSameNormalEquations(*packed.levellingSystem, *sparse.levellingSystem);
      ExpectSameSolution(*packed.levellingSystem, *sparse.levellingSystem, 1, {});
    }
    packed.SolveLevellingNetwork();
    sparse.SolveLevellingNetwork();
  }
  ExpectSamePrintedResults(packed, sparse);
}

struct FileCase {
  const char* name;
  std::vector<std::pair<ObservationKind, std::string>> files;  // kind, path
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class BundledFiles : public testing::TestWithParam<FileCase> {};

TEST_P(BundledFiles, SparsePathAgreesWithThePackedOne) {
  std::vector<DataFile> files;
  for (const auto& [kind, path] : GetParam().files) files.push_back({kind, FileText(path)});
  ExpectPathsAgree(files);
}

INSTANTIATE_TEST_SUITE_P(
    ExamplesAndFixtures, BundledFiles,
    testing::Values(
        FileCase{"PlanarExample", {{ObservationKind::kPlanar, test::ExamplePath("导线网.txt")}}},
        FileCase{"LevellingExample", {{ObservationKind::kLevelling, test::ExamplePath("水准网.txt")}}},
        FileCase{"PingChaYiExample", {{ObservationKind::kPingChaYi, test::ExamplePath("平差易数据.txt")}}},
        FileCase{"PlanarAndLevellingExamples",
                 {{ObservationKind::kPlanar, test::ExamplePath("导线网.txt")},
                  {ObservationKind::kLevelling, test::ExamplePath("水准网.txt")}}},
        FileCase{"PlanarFixture", {{ObservationKind::kPlanar, test::TestDataPath("input/planar_gbk.txt")}}},
        FileCase{"LevellingFixture", {{ObservationKind::kLevelling, test::TestDataPath("input/levelling_gbk.txt")}}},
        FileCase{"PingChaYiFixture", {{ObservationKind::kPingChaYi, test::TestDataPath("input/pingchayi_gbk.txt")}}}),
    [](const testing::TestParamInfo<FileCase>& c) { return std::string(c.param.name); });

class GeneratedPlanar : public testing::TestWithParam<int> {};

TEST_P(GeneratedPlanar, SparsePathAgreesWithThePackedOne) {
  bench::PlanarNetworkSpec spec;
  spec.points = GetParam();
  spec.seed = 3;
  ExpectPathsAgree({{ObservationKind::kPlanar, bench::GeneratePlanarFile(spec)}});
}

INSTANTIATE_TEST_SUITE_P(Networks, GeneratedPlanar, testing::ValuesIn(kPlanarPoints));

class GeneratedLevelling : public testing::TestWithParam<int> {};

TEST_P(GeneratedLevelling, SparsePathAgreesWithThePackedOne) {
  bench::LevellingNetworkSpec spec;
  spec.benchmarks = GetParam();
  spec.seed = 3;
  ExpectPathsAgree({{ObservationKind::kLevelling, bench::GenerateLevellingFile(spec)}});
}

INSTANTIATE_TEST_SUITE_P(Networks, GeneratedLevelling, testing::ValuesIn(kLevellingBenchmarks));

// Networks that cannot be adjusted as they stand: both paths tell the same
// and leave the same not-a-number results. With one known point the
// rotation is free, and the packed elimination stops at the last column.
struct TroubleCase {
  const char* name;
  ObservationKind kind;
  std::string text;
  std::vector<std::string> messages;  // expected on both paths
};

std::string PlanarWithOneKnownPoint() {
  bench::PlanarNetworkSpec spec;
  spec.points = 30;
  const std::string text = bench::GeneratePlanarFile(spec);
  // After the precision line come the known points, up to the first
  // station line (one without a comma); all but the first go.
  std::string kept;
  bool stations = false;
  int known = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    stations |= line.find(',') == std::string::npos;
    const bool isKnown = !stations && std::count(line.begin(), line.end(), ',') == 2 && line[0] == 'P';
    if (isKnown && known++ > 0) continue;
    kept += line + "\n";
  }
  return kept;
}

void PrintTo(const TroubleCase& c, std::ostream* out) { *out << c.name; }

class Trouble : public testing::TestWithParam<TroubleCase> {};

TEST_P(Trouble, BothPathsTellTheSameAndLeaveTheSameResults) {
  WindowRun packed({{GetParam().kind, GetParam().text}}, SolverPath::kPacked);
  WindowRun sparse({{GetParam().kind, GetParam().text}}, SolverPath::kSparse);
  for (WindowRun* run : {&packed, &sparse}) {
    if (run->planar) {
      run->BuildPlanar();
      run->SolvePlanarNetwork();
    }
    if (run->levelling) {
      run->BuildLevelling();
      run->SolveLevellingNetwork();
    }
  }
  EXPECT_EQ(packed.messages.messages, GetParam().messages);
  ExpectSamePrintedResults(packed, sparse);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, Trouble,
    testing::Values(
        TroubleCase{"PlanarWithOneKnownPoint",
                    ObservationKind::kPlanar,
                    PlanarWithOneKnownPoint(),
                    {Text(TextId::kTooFewKnownPoints), adjust_messages::PlanarDatumLacks("P000001", false)}},
        TroubleCase{"PlanarWithoutRedundancy",
                    ObservationKind::kPlanar,
                    "1.5,2,2\nK1,1000,1000\nK2,1000,2000\nK1\nK2,L,0\nP,L,45.0000\nP,S,707.107\n",
                    {Text(TextId::kPlanarNoRedundancy)}},
        TroubleCase{"LevellingWithAStationNoLineFixes",
                    ObservationKind::kLevelling,
                    "A,100\nA,B,1.000,1\nB,C,2.000,1\nC,A,-2.994,1\nC,E,0.5,0\n",
                    {adjust_messages::LevellingLinesWithoutLength({{"C", "E"}}),
                     adjust_messages::LevellingUnsolvable("E")}},
        TroubleCase{"LevellingWithoutRedundancy",
                    ObservationKind::kLevelling,
                    "A,100\nA,B,1.5,2\n",
                    {Text(TextId::kLevellingNoRedundancy)}}),
    [](const testing::TestParamInfo<TroubleCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace varo
