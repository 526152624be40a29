// SPDX-License-Identifier: Apache-2.0
#include "input/baseline_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/baseline.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace varo {
namespace {

constexpr const char* kTwoPointsOneBaseline =
    "# GNSS baselines\n"
    "GP01,-2267749.1234,5009154.5678,3221290.9012\n"
    "GP01,GP02,1234.5671,-234.5672,567.8903,4.0e-6,1.0e-6,-0.5e-6,9.0e-6,2.0e-6,16.0e-6,S1\n";

TEST(ReadBaselineText, ReadsAKnownPointAndABaselineWithItsCovarianceAndSession) {
  CNetwork network;
  test::RecordingSink messages;
  ReadBaselineText(network, kTwoPointsOneBaseline, messages, "b.txt");
  EXPECT_TRUE(messages.messages.empty());
  ASSERT_EQ(network.StationCount(), 2u);
  const CStation& known = *network.FindStation("GP01");
  EXPECT_TRUE(known.isKnownXYZ);
  EXPECT_EQ(known.givenXYZ, (std::array<double, 3>{-2267749.1234, 5009154.5678, 3221290.9012}));
  EXPECT_FALSE(network.FindStation("GP02")->isKnownXYZ);
  ASSERT_EQ(network.Observations().size(), 1u);
  const Observation& b = network.Observations()[0];
  EXPECT_EQ(b.kind, kBaselineKind);
  EXPECT_EQ(b.station, known.index);
  EXPECT_EQ(b.target, network.FindStation("GP02")->index);
  EXPECT_EQ(b.components, 3);
  EXPECT_EQ(b.values, (std::array<double, 3>{1234.5671, -234.5672, 567.8903}));
  // The file's upper triangle row by row, held as the lower triangle row
  // by row: XX, YX, YY, ZX, ZY, ZZ.
  EXPECT_EQ(b.covariance, (LowerTriangle3{4.0e-6, 1.0e-6, 9.0e-6, -0.5e-6, 2.0e-6, 16.0e-6}));
  EXPECT_EQ(b.line, 3u);
  ASSERT_EQ(network.sourceFiles.size(), 1u);
  EXPECT_EQ(network.sourceFiles[b.file], "b.txt");
  ASSERT_NE(b.session, Observation::kNoSession);
  EXPECT_EQ(network.sessionNames[b.session], "S1");
}

TEST(ReadBaselineText, BaselinesOfOneSessionShareItAndOnesWithoutNoneHaveNone) {
  CNetwork network;
  ReadBaselineText(network,
                   "A,B,1,2,3,1e-6,0,0,1e-6,0,1e-6,day1a\n"
                   "B,C,1,2,3,1e-6,0,0,1e-6,0,1e-6,day1a\n"
                   "C,A,1,2,3,1e-6,0,0,1e-6,0,1e-6\n"
                   "C,D,1,2,3,1e-6,0,0,1e-6,0,1e-6,\n");
  ASSERT_EQ(network.Observations().size(), 4u);
  EXPECT_EQ(network.Observations()[0].session, network.Observations()[1].session);
  EXPECT_EQ(network.sessionNames, std::vector<std::string>{"day1a"});
  EXPECT_EQ(network.Observations()[2].session, Observation::kNoSession);
  EXPECT_EQ(network.Observations()[3].session, Observation::kNoSession);
}

struct BadLine {
  const char* name;
  const char* line;
  const char* problem;  // a part of the message
};

class ReadBaselineBadLine : public testing::TestWithParam<BadLine> {};

// Each bad line is left out and named with the file, its number and its
// text; the good line after it is still read.
TEST_P(ReadBaselineBadLine, IsNamedWithFileAndLineAndLeftOut) {
  const BadLine& c = GetParam();
  CNetwork network;
  test::RecordingSink messages;
  const std::string text = std::string("# header\n") + c.line + "\nP,Q,1,2,3,1e-6,0,0,1e-6,0,1e-6\n";
  ReadBaselineText(network, text, messages, "net.txt");
  ASSERT_EQ(messages.messages.size(), 1u);
  const std::string& message = messages.messages[0];
  EXPECT_EQ(message.rfind("net.txt 第2行", 0), 0u) << message;
  EXPECT_NE(message.find(c.problem), std::string::npos) << message;
  const std::string line = c.line;
  EXPECT_NE(message.find(line.substr(line.find(','))), std::string::npos) << message;
  ASSERT_EQ(network.Observations().size(), 1u);
  EXPECT_EQ(network.Observations()[0].line, 3u);
  for (const CStation& s : network.Stations()) EXPECT_FALSE(s.isKnownXYZ) << s.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadBaselineBadLine,
    testing::Values(BadLine{"TooFewFields", "A,B,1,2,3,1e-6,0,0,1e-6,0", "字段数"},
                    BadLine{"TooManyFields", "A,B,1,2,3,1e-6,0,0,1e-6,0,1e-6,S,extra", "字段数"},
                    BadLine{"PointOfTwoCoordinates", "A,1,2", "字段数"},
                    BadLine{"ComponentNotANumber", "A,B,1,x,3,1e-6,0,0,1e-6,0,1e-6", "观测值不是数字"},
                    BadLine{"EmptyCovariance", "A,B,1,2,3,1e-6,,0,1e-6,0,1e-6", "观测值不是数字"},
                    BadLine{"TextAfterNumber", "A,B,1,2,3m,1e-6,0,0,1e-6,0,1e-6", "多余的字符"},
                    BadLine{"Infinite", "A,B,1,2,1e309,1e-6,0,0,1e-6,0,1e-6", "不是有限数"},
                    BadLine{"NotANumberWord", "A,B,1,2,3,nan,0,0,1e-6,0,1e-6", "不是有限数"},
                    BadLine{"PointNotANumber", "A,1,two,3", "坐标不是数字"},
                    BadLine{"ControlCharacterInName", "A\x01,B,1,2,3,1e-6,0,0,1e-6,0,1e-6", "点名"},
                    BadLine{"EmptyName", ",B,1,2,3,1e-6,0,0,1e-6,0,1e-6", "点名"},
                    BadLine{"ToItself", "A,A,1,2,3,1e-6,0,0,1e-6,0,1e-6", "起点与终点相同"},
                    // Positive diagonal, yet |ρXY| > 1.
                    BadLine{"CorrelationAboveOne", "A,B,1,2,3,1e-6,2e-6,0,1e-6,0,1e-6", "A→B的协方差阵不正定"},
                    BadLine{"NegativeVariance", "A,B,1,2,3,1e-6,0,0,-1e-6,0,1e-6", "A→B的协方差阵不正定"},
                    BadLine{"ZeroCovariance", "A,B,1,2,3,0,0,0,0,0,0", "A→B的协方差阵不正定"},
                    BadLine{"VarianceTooSmall", "A,B,1,2,3,1e-15,0,0,1e-6,0,1e-6", "A→B的方差不在"},
                    BadLine{"VarianceTooLarge", "A,B,1,2,3,1e-6,0,0,1e-6,0,1e9", "A→B的方差不在"},
                    // Every pair correlated by 0.9 but −0.9 for one: indefinite,
                    // though each 2 × 2 minor is positive.
                    BadLine{"IndefiniteThoughEveryPairIsFine", "A,B,1,2,3,1,0.9,-0.9,1,0.9,1", "A→B的协方差阵不正定"}),
    [](const testing::TestParamInfo<BadLine>& p) { return std::string(p.param.name); });

TEST(ReadBaselineText, AKnownPointGivenAgainWithOtherCoordinatesKeepsTheFirst) {
  CNetwork network;
  test::RecordingSink messages;
  ReadBaselineText(network, "A,1,2,3\nA,1,2,3\nA,1,2,4\n", messages, "k.txt");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind("k.txt 第3行", 0), 0u) << messages.messages[0];
  EXPECT_EQ(network.FindStation("A")->givenXYZ, (std::array<double, 3>{1, 2, 3}));
}

// A line of a name and one number gives the point's geoid height; given
// again with another value the first stays.
TEST(ReadBaselineText, ReadsGeoidHeights) {
  CNetwork network;
  test::RecordingSink messages;
  ReadBaselineText(network, "A,B,1,2,3,1e-6,0,0,1e-6,0,1e-6\nB,-12.345\nB,-12.345\nB,-12.5\nC,x\n", messages, "g.txt");
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0].rfind("g.txt 第4行", 0), 0u) << messages.messages[0];
  EXPECT_EQ(messages.messages[1].rfind("g.txt 第5行的高程不是数字", 0), 0u) << messages.messages[1];
  EXPECT_EQ(network.FindStation("B")->geoidUndulation, -12.345);
  EXPECT_TRUE(std::isnan(network.FindStation("A")->geoidUndulation));
  EXPECT_EQ(network.FindStation("C"), nullptr);
}

TEST(ReadBaselineFile, ReadsTheBundledExample) {
  CNetwork network;
  test::RecordingSink messages;
  const Outcome read = ReadBaselineFile(network, test::ExamplePath("GNSS基线.txt"), messages);
  ASSERT_TRUE(read) << read.message;
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
  EXPECT_GE(network.Observations().size(), 20u);
  int known = 0;
  for (const CStation& s : network.Stations()) known += s.isKnownXYZ;
  EXPECT_GE(known, 3);
}

TEST(ReadBaselineFile, AFileThatCannotBeOpenedChangesNothing) {
  test::TempDir dir;
  CNetwork network;
  test::RecordingSink messages;
  const Outcome status = ReadBaselineFile(network, dir.Path("none.txt"), messages);
  EXPECT_EQ(status.ending, Ending::kCannotRead);
  EXPECT_FALSE(network.HasStations());
  EXPECT_TRUE(network.sourceFiles.empty());
}

// Whatever the text, what the reader keeps can be adjusted: finite values,
// covariances that are positive definite, usable names.
void ExpectSoundBaselines(const CNetwork& network) {
  for (const Observation& o : network.Observations()) {
    EXPECT_EQ(o.kind, kBaselineKind);
    EXPECT_NE(o.station, o.target);
    for (const double v : o.values) EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(CholeskyFactor(o.covariance).has_value());
  }
  for (const CStation& s : network.Stations()) {
    for (const double v : s.givenXYZ) EXPECT_TRUE(std::isfinite(v)) << s.name;
    EXPECT_FALSE(s.name.empty());
    EXPECT_EQ(s.name.find('\0'), std::string::npos);
    EXPECT_EQ(network.FindStation(s.name), &s);
  }
}

TEST(ReadBaselineText, NulBytesInNamesAndHugeNumbersAreLeftOut) {
  CNetwork network;
  test::RecordingSink messages;
  const std::string text =
      std::string("A\0B,C,1,2,3,1e-6,0,0,1e-6,0,1e-6\nP,1e999,2,3\nQ,R,1,2,3,1e999,0,0,1e-6,0,1e-6\n", 77);
  ReadBaselineText(network, text, messages, "f");
  EXPECT_EQ(messages.messages.size(), 3u);
  EXPECT_FALSE(network.HasStations());
  ExpectSoundBaselines(network);
}

// Deterministic pseudo-random bytes, biased towards the characters that
// make structure.
TEST(ReadBaselineText, RandomBytesLeaveSoundBaselines) {
  static constexpr std::string_view kStructure = ",,,,,,\n\n\r 0123456789.-e#Se-6";
  std::uint32_t state = 20270104;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int i = 0; i < 1 + round * 9; ++i) {
      state = state * 1664525u + 1013904223u;
      const std::uint32_t r = state >> 8;
      bytes += (r & 1) != 0 ? kStructure[(r >> 1) % kStructure.size()] : static_cast<char>(r >> 16);
    }
    CNetwork network;
    test::RecordingSink messages;
    ReadBaselineText(network, DecodeFileText(bytes), messages, "f");
    ExpectSoundBaselines(network);
    if (testing::Test::HasFailure()) FAIL() << "round " << round;
  }
}

}  // namespace
}  // namespace varo
