// SPDX-License-Identifier: Apache-2.0
// The readers of total stations' files and the field-book reduction, from
// files of a generated network written through the formats' documented
// layouts (support/generated_field_book.h). Read back, the reduced
// observations must agree with the truth the generator started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/angles.h"
#include "core/language.h"
#include "core/network.h"
#include "core/trig_observation.h"
#include "input/field_book_reduction.h"
#include "input/gsi_reader.h"
#include "input/sdr33_reader.h"
#include "input/total_station_reader.h"
#include "support/generated_field_book.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::GeneratedSetup;
using test::GeneratedSurvey;
using test::GeneratedPoint;
using test::Shot;
using test::Truth;
using test::WriteGsi16;
using test::WriteGsi8Text;
using test::WriteSdr33;
constexpr double kArcSecond = test::kArcSecond;

struct FormatCase {
  const char* name;
  std::string (*write)(const GeneratedSurvey&);
  bool instrumentHorizontalDistance;  // the file holds the instrument's D
};

class TotalStationFiles : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TotalStationFiles, ReadBackToTheGeneratedObservations) {
  for (const int rounds : {2, 3}) {
    const GeneratedSurvey survey(17 + rounds, rounds);
    const std::string text = GetParam().write(survey);
    ASSERT_TRUE(IsTotalStationText(text));
    FieldBook book;
    test::RecordingSink messages;
    if (LooksLikeGsi(text)) ReadGsiText(book, text, messages, "f");
    else ASSERT_TRUE(ReadSdr33Text(book, text, messages, "f"));
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
    const FieldBookLimits limits = FieldBookLimitsFor(PlanarGrade::kFourth);
    const FieldBookReduction reduction = ReduceFieldBook(book, limits);
    EXPECT_TRUE(reduction.exceedances.empty()) << ExceedanceText(reduction.exceedances.front(), reduction, limits);
    EXPECT_TRUE(reduction.leftOut.empty());
    ASSERT_EQ(reduction.setups.size(), survey.Setups().size());
    for (size_t s = 0; s < reduction.setups.size(); ++s) {
      const ReducedSetup& setup = reduction.setups[s];
      EXPECT_EQ(setup.station, survey.Setups()[s].station);
      EXPECT_EQ(setup.rounds, rounds);
      EXPECT_NEAR(*setup.instrumentHeight, survey.Setups()[s].instrumentHeight, 1e-4);
      ASSERT_EQ(setup.targets.size(), 5u);
      EXPECT_EQ(setup.targets.front().target, survey.FirstTarget(s));
      for (const ReducedTarget& t : setup.targets) {
        const Truth truth = survey.TruthOf(s, t.target);
        SCOPED_TRACE(setup.station + "→" + t.target);
        ASSERT_TRUE(t.direction && t.zenith && t.slopeDistance && t.horizontalDistance);
        EXPECT_EQ(t.directionRounds, rounds);
        // The noise of a mean of rounds is within 1.5″; the collimation (6″)
        // and the index error (15″) are gone.
        EXPECT_LT(std::abs(AngleDifference(*t.direction, truth.direction)), 1.5 * kArcSecond);
        EXPECT_LT(std::abs(*t.zenith - truth.zenith), 2.0 * kArcSecond);
        EXPECT_NEAR(*t.slopeDistance, truth.slope, 0.002);
        EXPECT_NEAR(*t.horizontalDistance, truth.horizontalDistance, 0.002);
        EXPECT_NEAR(*t.targetHeight, truth.targetHeight, 1e-4);
      }
    }
  }
}

TEST_P(TotalStationFiles, EnterTheSurveyAsDirectionSetsDistancesAndPointings) {
  const GeneratedSurvey survey(5, 2);
  CNetwork network;
  test::RecordingSink messages;
  bool added = false;
  ASSERT_TRUE(ReadTotalStationText(network, GetParam().write(survey), messages, "ts.txt",
                                   FieldBookLimitsFor(PlanarGrade::kNone), &added));
  EXPECT_TRUE(added);
  // No precision in the file: the instrument's is taken, and said.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].find("没有先验中误差"), std::string::npos);
  EXPECT_NEAR(network.sigmaDirection, 2.0 / std::sqrt(2.0), 1e-12);
  EXPECT_EQ(network.sourceFiles, std::vector<std::string>{"ts.txt"});
  const GeneratedPoint& k1 = survey.Points()[0];
  const CStation* station = network.FindStation("K1");
  ASSERT_NE(station, nullptr);
  EXPECT_TRUE(station->isKnownXY);
  EXPECT_NEAR(station->given.x, k1.x, 1e-4);
  EXPECT_FALSE(network.FindStation("P3")->isKnownXY);
  size_t directions = 0;
  for (const CStation& s : network.Stations()) {
    for (const CObservation& o : s.directions) {
      ++directions;
      EXPECT_FALSE(o.noDirection);
      EXPECT_GT(o.distance, 0.0);
    }
  }
  EXPECT_EQ(directions, 30u);
  // A zenith angle and a slope distance per target of each setup, with the
  // heights and the line of its first pointing.
  size_t zeniths = 0, slopes = 0;
  for (const Observation& o : network.Observations()) {
    (o.kind == kZenithAngleKind ? zeniths : slopes) += 1;
    EXPECT_TRUE(o.kind == kZenithAngleKind || o.kind == kSlopeDistanceKind);
    EXPECT_EQ(o.file, 0u);
    EXPECT_GT(o.line, 0u);
    std::string from, to;
    for (const CStation& s : network.Stations()) {
      if (s.index == o.station) from = s.name;
      if (s.index == o.target) to = s.name;
    }
    const auto setup = std::find_if(survey.Setups().begin(), survey.Setups().end(),
                                    [&](const GeneratedSetup& g) { return g.station == from; });
    ASSERT_NE(setup, survey.Setups().end());
    EXPECT_NEAR(o.instrumentHeight, setup->instrumentHeight, 1e-4);
    EXPECT_NEAR(o.targetHeight, survey.TruthOf(size_t(setup - survey.Setups().begin()), to).targetHeight, 1e-4);
    if (o.kind == kZenithAngleKind) {
      EXPECT_TRUE(o.values[0] > 0 && o.values[0] < kPi);
    }
  }
  EXPECT_EQ(zeniths, 30u);
  EXPECT_EQ(slopes, 30u);
}

INSTANTIATE_TEST_SUITE_P(Formats, TotalStationFiles,
                         ::testing::Values(FormatCase{"Gsi16", WriteGsi16, true}, FormatCase{"Gsi8", WriteGsi8Text, true},
                                           FormatCase{"Sdr33", WriteSdr33, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Rounds begun on face right are told apart as well as those begun on face
// left: the generated file with each round's halves swapped reduces alike.
TEST(FieldBookReduction, TellsRoundsBegunOnEitherFace) {
  GeneratedSurvey survey(61, 3);
  FieldBook left, right;
  test::RecordingSink messages;
  ReadGsiText(left, WriteGsi16(survey), messages, "f");
  for (size_t s = 0; s < survey.Setups().size(); ++s) {
    std::vector<Shot>& shots = survey.MutableSetup(s).shots;
    std::vector<Shot> swapped;
    for (int r = 1; r <= 3; ++r)
      for (const Face face : {Face::kRight, Face::kLeft})
        for (const Shot& shot : shots)
          if (shot.round == r && shot.face == face) swapped.push_back(shot);
    shots = swapped;
  }
  ReadGsiText(right, WriteGsi16(survey), messages, "f");
  const FieldBookLimits limits = FieldBookLimitsFor(PlanarGrade::kFourth);
  const FieldBookReduction a = ReduceFieldBook(left, limits), b = ReduceFieldBook(right, limits);
  EXPECT_TRUE(b.leftOut.empty());
  ASSERT_EQ(a.setups.size(), b.setups.size());
  for (size_t s = 0; s < a.setups.size(); ++s) {
    EXPECT_EQ(b.setups[s].rounds, 3);
    ASSERT_EQ(a.setups[s].targets.size(), b.setups[s].targets.size());
    for (const ReducedTarget& t : b.setups[s].targets) {
      const auto same = std::find_if(a.setups[s].targets.begin(), a.setups[s].targets.end(),
                                     [&](const ReducedTarget& u) { return u.target == t.target; });
      ASSERT_NE(same, a.setups[s].targets.end());
      // The zero direction is the round's first target: face right begins on
      // it as face left does.
      EXPECT_NEAR(AngleDifference(*t.direction, *same->direction), 0.0, 1e-9);
      EXPECT_NEAR(*t.zenith, *same->zenith, 1e-12);
    }
  }
}

// One face-left reading of round 2 off by 40″: its 2C and its direction
// across rounds exceed the limits, and both name the station, the target,
// round 2 and the line of that reading.
TEST(FieldBookReduction, NamesTheBadRound) {
  for (const auto write : {WriteGsi16, WriteSdr33}) {
    GeneratedSurvey survey(23, 3);
    GeneratedSetup& setup = survey.MutableSetup(2);
    const auto bad = std::find_if(setup.shots.begin(), setup.shots.end(), [&](const Shot& s) {
      return s.round == 2 && s.face == Face::kLeft && s.target != survey.FirstTarget(2);
    });
    bad->horizontal += 40.0 * kArcSecond;
    const std::string text = write(survey);
    // The line of the bad pointing in the file written.
    size_t line = 0, lineNumber = 0;
    size_t shot = 0;
    for (size_t at = 0, next; at < text.size(); at = next + 2) {
      next = text.find("\r\n", at);
      ++lineNumber;
      const std::string record = text.substr(at, next - at);
      const bool pointing = record.rfind("09", 0) == 0 || record.find("21.102") != std::string::npos;
      if (!pointing) continue;
      // Pointings are written setup by setup, shot by shot.
      size_t before = 0;
      for (size_t s = 0; s < 2; ++s) before += survey.Setups()[s].shots.size();
      if (shot == before + static_cast<size_t>(bad - setup.shots.begin())) line = lineNumber;
      ++shot;
    }
    ASSERT_GT(line, 0u);
    CNetwork network;
    test::RecordingSink messages;
    ASSERT_TRUE(ReadTotalStationText(network, text, messages, "bad.gsi", FieldBookLimitsFor(PlanarGrade::kFourth)));
    const std::string named = "bad.gsi 第" + std::to_string(line) + "行 测站" + setup.station + " 目标" + bad->target + " 第2测回 ";
    for (const char* kind : {"一测回内2C互差", "同一方向值各测回较差"}) {
      const auto found = std::find_if(messages.messages.begin(), messages.messages.end(), [&](const std::string& m) {
        return m.rfind(named + kind, 0) == 0 && m.find("超过限差") != std::string::npos;
      });
      EXPECT_NE(found, messages.messages.end()) << named << kind;
    }
    // The other setups pass; the bad round is named, not dropped.
    for (const std::string& m : messages.messages)
      if (m.find("超过限差") != std::string::npos) {
        EXPECT_NE(m.find("测站" + setup.station), std::string::npos) << m;
      }
    EXPECT_EQ(network.FindStation(setup.station)->directions.size(), 5u);
  }
}

// Hostile records: each is named with its file and line and left out,
// never read as 0.
struct HostileCase {
  const char* name;
  std::string text;
  std::string problem;
};

const std::string kGsiStation = "*110001+0000000000000ST1 88..16+0000000000015000 \r\n";
const std::string kSdrHead =
    "00NMSDR33 V04-04.02     04-Jan-27 04:00 11\r\n02TPST1             0               0               0               1.5000          \r\n";

class HostileTotalStation : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTotalStation, NamesTheLineAndLeavesItOut) {
  FieldBook book;
  test::RecordingSink messages;
  const std::string& text = GetParam().text;
  if (LooksLikeGsi(text)) ReadGsiText(book, text, messages, "h");
  else static_cast<void>(ReadSdr33Text(book, text, messages, "h"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind("h 第2行", 0), 0u) << messages.messages[0];
  EXPECT_NE(messages.messages[0].find(GetParam().problem), std::string::npos) << messages.messages[0];
  for (const StationSetup& s : book.setups) EXPECT_TRUE(s.pointings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, HostileTotalStation,
    ::testing::Values(
        HostileCase{"GsiUndefinedUnit", kGsiStation + "*110002+0000000000000P02 21.109+0000000012345670 \r\n", "单位代码未定义"},
        HostileCase{"GsiAngleUnitOnDistance", kGsiStation + "*110002+0000000000000P02 21.102+0000000012345670 31..02+0000000000012345 \r\n",
                    "单位代码未定义"},
        HostileCase{"GsiAbsurdZenith", kGsiStation + "*110002+0000000000000P02 21.102+0000000012345670 22.102+0000000045000000 \r\n",
                    "不在0至400gon"},
        HostileCase{"GsiNegativeZenith", kGsiStation + "*110002+0000000000000P02 21.102+0000000012345670 22.102-0000000009000000 \r\n",
                    "不在0至400gon"},
        HostileCase{"GsiSexagesimalMinutes", kGsiStation + "110002+00000P02 21.104+12375000 \r\n", "无法读取"},
        HostileCase{"GsiNegativeDistance", kGsiStation + "*110002+0000000000000P02 21.102+0000000012345670 31..06-0000000000012345 \r\n",
                    "为负数"},
        HostileCase{"GsiHugeDistance", kGsiStation + "*110002+0000000000000P02 21.102+0000000012345670 31..00+9999999999999999 \r\n",
                    "超过100km"},
        HostileCase{"GsiTruncatedWord", kGsiStation + "*110002+0000000000000P02 21.102+00000000123 \r\n", "无法读取"},
        HostileCase{"GsiLettersInNumber", kGsiStation + "*110002+0000000000000P02 21.102+00000000123X5670 \r\n", "无法读取"},
        HostileCase{"GsiPointingWithoutTarget", kGsiStation + "*21.102+0000000012345670 \r\n", "没有点号"},
        HostileCase{"GsiReadingsWithoutDirection", kGsiStation + "*110002+0000000000000P02 22.102+0000000010000000 31..06+0000000000012345 \r\n",
                    "没有水平度盘读数"},
        HostileCase{"SdrObservationBeforeStation", kSdrHead.substr(0, kSdrHead.find('\n') + 1) +
                                           "09F1ST1             P02             100.0000        500.00000000    10.00000000     \r\n",
                    "没有所属测站"},
        HostileCase{"SdrNegativeDistance",
                    "02TPST1             0               0               0               1.5000          \r\n"
                    "09F1ST1             P02             -100.0000       90.00000000     10.00000000     \r\n",
                    "为负数"},
        HostileCase{"SdrHugeDistance",
                    "02TPST1             0               0               0               1.5000          \r\n"
                    "09F1ST1             P02             1e300           90.00000000     10.00000000     \r\n",
                    "超过100km"},
        HostileCase{"SdrCircleOutOfRange",
                    "02TPST1             0               0               0               1.5000          \r\n"
                    "09F1ST1             P02             100.0000        361.00000000    10.00000000     \r\n",
                    "不在0至400gon"},
        HostileCase{"SdrTruncatedRecord",
                    "02TPST1             0               0               0               1.5000          \r\n"
                    "09F1ST1             P02             100.0000        90.0000\r\n",
                    "短于"},
        HostileCase{"SdrWordsInNumber",
                    "02TPST1             0               0               0               1.5000          \r\n"
                    "09F1ST1             P02             100.0m00        90.00000000     10.00000000     \r\n",
                    "不是数字"}),
    [](const auto& param) { return std::string(param.param.name); });

// A header whose units the format does not define refuses the whole file.
TEST(Sdr33Reader, RefusesAnUndefinedUnitCode) {
  FieldBook book;
  test::RecordingSink messages;
  const std::string text = "00NMSDR33 V04-04.02     04-Jan-27 04:00 31\r\n" + kSdrHead.substr(kSdrHead.find('\n') + 1) +
                           "09F1ST1             P02             100.0000        90.00000000     10.00000000     \r\n";
  EXPECT_FALSE(ReadSdr33Text(book, text, messages, "u.sdr"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind("u.sdr 第1行的SDR文件头的角度或距离单位代码未定义", 0), 0u);
  EXPECT_TRUE(book.setups.empty());
}

// The header's units and the instrument's zero of vertical angles: the
// observation 100.0000 / 90.0 / 10.0 read in each.
TEST(Sdr33Reader, ReadsTheUnitsOfItsHeader) {
  struct Case {
    const char* units;     // columns 41 and 42
    const char* zero;      // column 51 of the instrument record
    double slopeMetres, zenith, horizontal;  // m, radians
  } const cases[] = {
      {"11", "1", 100.0, 90.0 * kRadiansPerDegree, 10.0 * kRadiansPerDegree},
      {"21", "1", 100.0, 90.0 * kPi / 200.0, 10.0 * kPi / 200.0},
      {"41", "1", 100.0, 90.0 * kTwoPi / 6400.0, 10.0 * kTwoPi / 6400.0},
      {"12", "1", 30.48, 90.0 * kRadiansPerDegree, 10.0 * kRadiansPerDegree},
      {"11", "2", 100.0, 0.0, 10.0 * kRadiansPerDegree},  // 90° above the horizon is the zenith
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.units) + c.zero);
    const std::string text = "00NMSDR33 V04-04.02     04-Jan-27 04:00 " + std::string(c.units) + "\r\n" +
                             "01KI1SET5F           123456SET5F           1234561" + c.zero + "\r\n" +
                             kSdrHead.substr(kSdrHead.find('\n') + 1) +
                             "09F1ST1             P02             100.0000        90.00000000     10.00000000     \r\n";
    FieldBook book;
    test::RecordingSink messages;
    ASSERT_TRUE(ReadSdr33Text(book, text, messages, "u"));
    EXPECT_TRUE(messages.messages.empty());
    ASSERT_EQ(book.setups.size(), 1u);
    ASSERT_EQ(book.setups[0].pointings.size(), 1u);
    const RawPointing& p = book.setups[0].pointings[0];
    EXPECT_NEAR(*p.slopeDistance, c.slopeMetres, 1e-12);
    EXPECT_NEAR(*p.zenith, c.zenith, 1e-12);
    EXPECT_NEAR(*p.horizontal, c.horizontal, 1e-12);
    EXPECT_EQ(p.face, Face::kLeft);
    EXPECT_NEAR(*book.setups[0].instrumentHeight, 1.5 * (c.units[1] == '2' ? 0.3048 : 1.0), 1e-12);
  }
}

// Face left and face right swapped: the zenith angle reduced lies outside
// 0–180°, and the pointing is named and left out, not read.
TEST(FieldBookReduction, RefusesAZenithOutsideTheHalfCircleAfterReduction) {
  const std::string text = kSdrHead +
                           "09F1ST1             P02             100.0000        270.00000000    10.00000000     \r\n"
                           "09F2ST1             P02             100.0000        90.00000000     190.00000000    \r\n";
  CNetwork network;
  test::RecordingSink messages;
  ASSERT_TRUE(ReadTotalStationText(network, text, messages, "z.sdr", FieldBookLimitsFor(PlanarGrade::kNone)));
  const auto found = std::find_if(messages.messages.begin(), messages.messages.end(), [](const std::string& m) {
    return m.rfind("z.sdr 第3行 测站ST1 目标P02 第1测回的天顶距归算后不在0至180°之间", 0) == 0;
  });
  EXPECT_NE(found, messages.messages.end());
  EXPECT_TRUE(std::none_of(network.Observations().begin(), network.Observations().end(),
                           [](const Observation& o) { return o.kind == kZenithAngleKind; }));
}

// The files' kinds are told apart from the other observation files.
TEST(TotalStationText, IsToldByItsFirstLine) {
  EXPECT_TRUE(IsTotalStationText(kGsiStation));
  EXPECT_TRUE(IsTotalStationText("110001+00000ST1 88..10+00001500 \r\n"));
  EXPECT_TRUE(IsTotalStationText(kSdrHead));
  EXPECT_FALSE(IsTotalStationText("1.5,3,2\r\nK1,3320.118,5410.062\r\n"));
  EXPECT_FALSE(IsTotalStationText("BM1,100.000\r\n"));
  EXPECT_FALSE(IsTotalStationText(""));
}


// Two rounds at one station to A and B (level) and C (10° above the
// horizon), in degrees: C's 2C differs from the level sights' by 30″ in
// both rounds, which the axes' tilt makes of a steep sight, and is no
// exceedance; a change of C's own 2C from round to round is, named in the
// round it changed.
std::string SteepSightFile(double secondRoundTwoCOfC) {
  std::string text = "00NMSDR33 V04-04.02     04-Jan-27 04:00 11\r\n";
  text += "02TP" + test::Field("S") + test::Field("") + test::Field("") + test::Field("") + test::Number(1.5, 4) + "\r\n";
  struct Sight {
    const char* target;
    double hz, zenith, twoC[2];
  };
  const Sight sights[] = {{"A", 0.0, 90.0, {0.0, 0.0}}, {"B", 60.0, 91.0, {0.0, 0.0}}, {"C", 120.0, 80.0, {30.0, secondRoundTwoCOfC}}};
  const auto record = [&](const char* face, const Sight& s, double hz, double zenith) {
    text += std::string("09") + face + test::Field("S") + test::Field(s.target) + test::Number(100.0, 4) +
            test::Number(zenith, 8) + test::Number(std::fmod(hz + 360.0, 360.0), 8) + "\r\n";
  };
  for (int r = 0; r < 2; ++r) {
    const double circle = 90.0 * r;
    for (const Sight& s : sights) record("F1", s, s.hz + circle + s.twoC[r] / 7200.0, s.zenith);
    for (int k = 2; k >= 0; --k) {
      const Sight& s = sights[k];
      record("F2", s, s.hz + circle + 180.0 - sights[k].twoC[r] / 7200.0, 360.0 - s.zenith);
    }
  }
  return text;
}

TEST(FieldBookReduction, ComparesTheTwoCOfASteepSightWithItsOwnRoundBefore) {
  const FieldBookLimits limits = FieldBookLimitsFor(PlanarGrade::kNone);  // 2C互差 18″
  struct Case {
    double secondRoundTwoCOfC;
    size_t exceedances;
  };
  for (const Case c : {Case{30.0, 0}, Case{30.0 + 25.0, 1}}) {
    FieldBook book;
    test::RecordingSink messages;
    ASSERT_TRUE(ReadSdr33Text(book, SteepSightFile(c.secondRoundTwoCOfC), messages, "s"));
    const FieldBookReduction reduction = ReduceFieldBook(book, limits);
    const size_t twoC = static_cast<size_t>(std::count_if(reduction.exceedances.begin(), reduction.exceedances.end(),
                                                          [](const Exceedance& e) { return e.kind == ExceedanceKind::kTwoCSpread; }));
    EXPECT_EQ(twoC, c.exceedances);
    if (c.exceedances == 1) {
      const Exceedance& e = reduction.exceedances.front();
      EXPECT_EQ(e.target, "C");
      EXPECT_EQ(e.round, 2);
      EXPECT_EQ(e.line, 11u);  // C face left in round 2
      EXPECT_NEAR(e.valueSeconds, 25.0, 0.01);
    }
  }
}


// Each unit code of position 6 puts the decimal point where the format's
// table of units says (TPS1100 manual, "Units of measurement": 0 m to 1 mm,
// 1 ft to 1/1000 ft, 2 gon and 3 decimal degrees to 5 places, 4 DDD.MMSSs,
// 5 mil to 4 places, 6 m to 1/10 mm, 7 ft to 1/10000 ft, 8 m to 1/100 mm).
struct UnitCase {
  const char* word;  // a horizontal circle (21) or slope distance (31) word of GSI-8
  double expected;   // radians or metres
};

TEST(GsiReader, ReadsEachUnitCode) {
  const double gon = kPi / 200.0;
  const UnitCase cases[] = {
      {"21.102+12345670", 123.4567 * gon},
      {"21.103+12345670", 123.4567 * kRadiansPerDegree},
      {"21.104+12345120", (123.0 + 45.0 / 60.0 + 12.0 / 3600.0) * kRadiansPerDegree},
      {"21.104+35959599", (359.0 + 59.0 / 60.0 + 59.9 / 3600.0) * kRadiansPerDegree},
      {"21.105+12345670", 1234.567 * kTwoPi / 6400.0},
      {"31..00+12345678", 12345.678},
      {"31..01+12345678", 12345.678 * 0.3048},
      {"31..06+12345678", 1234.5678},
      {"31..07+12345678", 1234.5678 * 0.3048},
      {"31..08+12345678", 123.45678},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.word);
    const bool angle = c.word[0] == '2';
    const std::string text = "110001+00000ST1 88..10+00001500 \r\n110002+00000P02 " +
                             std::string(angle ? "" : "21.102+00000000 ") + c.word + " \r\n";
    FieldBook book;
    test::RecordingSink messages;
    ReadGsiText(book, text, messages, "u");
    EXPECT_TRUE(messages.messages.empty());
    ASSERT_EQ(book.setups.size(), 1u);
    ASSERT_EQ(book.setups[0].pointings.size(), 1u);
    const RawPointing& p = book.setups[0].pointings[0];
    EXPECT_EQ(p.target, "P02");
    const double read = angle ? *p.horizontal : *p.slopeDistance;
    EXPECT_NEAR(read, c.expected, 1e-12 * std::max(1.0, c.expected));
  }
}


// The messages of reading a hand-written file into network, under the
// limits of no grade.
std::vector<std::string> ReadMessages(const std::string& text, CNetwork& network) {
  test::RecordingSink messages;
  EXPECT_TRUE(ReadTotalStationText(network, text, messages, "f", FieldBookLimitsFor(PlanarGrade::kNone)));
  return messages.messages;
}

// What does not enter the survey is named, in the order of the file's lines.
TEST(FieldBookReduction, NamesWhatStaysOutOfTheSurveyInLineOrder) {
  const std::string text =
      "110001+000000K1 84..10+00001000 85..10+00002000 88..10+00001500 \r\n"
      "110002+000000P2 21.102+00000000 22.102+10000000 31..00+00100000 \r\n"
      "110003+000000K1 21.102+10000000 22.102+10000000 \r\n"
      "110002+000000P2 21.102+20000000 22.102+30000000 31..00+00100000 \r\n"
      "110001+000000K1 84..10+00001001 85..10+00002000 88..10+00001500 \r\n"
      "110002+000000P2 21.102+00500000 22.102+10000000 \r\n"
      "110002+000000P2 21.102+20500000 22.102+30000000 \r\n";
  CNetwork network;
  const std::vector<std::string> expected = {
      "f 第3行 测站K1照准了测站自己，该次照准未读入",
      "f 第5行 已知点K1再次给出的值(2.000,1.001)与先前的(2.000,1.000)不同，仍用先前的值",
      "f 第5行 测站K1再次设站，其方向的定向与先前的方向组不同，这次设站的方向值未读入（距离和天顶距照常读入）",
      "f 没有先验中误差：方向取2″级仪器1测回的2.00″，距离取2.0mm+2.0ppm",
  };
  EXPECT_EQ(ReadMessages(text, network), expected);
  const CStation& k1 = *network.FindStation("K1");
  EXPECT_TRUE(k1.isKnownXY);
  EXPECT_EQ(k1.given.y, 1.0);
  ASSERT_EQ(k1.directions.size(), 1u);
  EXPECT_EQ(k1.directions[0].direction, 0.0);
  EXPECT_NEAR(k1.directions[0].distance, 100.0, 1e-9);
  // Both setups' zenith angles stay, 100 gon each.
  size_t zeniths = 0;
  for (const Observation& o : network.Observations())
    if (o.kind == kZenithAngleKind) {
      ++zeniths;
      EXPECT_NEAR(o.values[0], kHalfPi, 1e-12);
    }
  EXPECT_EQ(zeniths, 2u);
}


// A round of one face only is used as read, with a word; its zenith angles,
// whose index error cannot be told, are named and left out.
TEST(FieldBookReduction, UsesARoundOfOneFaceWithAWord) {
  const std::string text =
      "110001+000000K1 88..10+00001500 \r\n"
      "110002+000000P2 21.102+10000000 22.102+10000000 \r\n"
      "110003+000000P3 21.102+15000000 22.102+10100000 \r\n"
      "110002+000000P2 21.102+10000200 22.102+10000000 \r\n";
  CNetwork network;
  const std::vector<std::string> expected = {
      "f 第2行 测站K1 第1测回只有盘左观测，方向值未经盘左盘右取中，照用",
      "f 第2行 测站K1 目标P2 第1测回只有盘左天顶距，无法求指标差，该测回的天顶距未用",
      "f 第3行 测站K1 目标P3 第1测回只有盘左天顶距，无法求指标差，该测回的天顶距未用",
      "f 没有先验中误差：方向取2″级仪器1测回的2.00″，距离取2.0mm+2.0ppm",
  };
  EXPECT_EQ(ReadMessages(text, network), expected);
  const CStation& k1 = *network.FindStation("K1");
  ASSERT_EQ(k1.directions.size(), 2u);
  EXPECT_EQ(k1.directions[0].direction, 0.0);
  // P2 read as the mean of its opening and closing readings (100.00100 gon).
  EXPECT_NEAR(k1.directions[1].direction, (150.0 - 100.001) * kPi / 200.0, 1e-12);
  EXPECT_TRUE(network.Observations().empty());
}

// Under English the same words come out in English, with no Chinese word.
TEST(FieldBookReduction, TellsWhatStaysOutInEnglish) {
  const std::string selfAndAgain =
      "110001+000000K1 84..10+00001000 85..10+00002000 88..10+00001500 \r\n"
      "110002+000000P2 21.102+00000000 22.102+10000000 31..00+00100000 \r\n"
      "110003+000000K1 21.102+10000000 22.102+10000000 \r\n"
      "110002+000000P2 21.102+20000000 22.102+30000000 31..00+00100000 \r\n"
      "110001+000000K1 84..10+00001001 85..10+00002000 88..10+00001500 \r\n"
      "110002+000000P2 21.102+00500000 22.102+10000000 \r\n"
      "110002+000000P2 21.102+20500000 22.102+30000000 \r\n";
  const std::string oneFace =
      "110001+000000K1 88..10+00001500 \r\n"
      "110002+000000P2 21.102+10000000 22.102+10000000 \r\n"
      "110003+000000P3 21.102+15000000 22.102+10100000 \r\n"
      "110002+000000P2 21.102+10000200 22.102+10000000 \r\n";
  const std::string precision =
      "f: no a-priori standard errors given: directions take 2.00″ (a 2″ instrument, rounds: 1), distances 2.0 mm + 2.0 "
      "ppm";
  struct Case {
    const std::string& text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {selfAndAgain,
       {"f line 3: station K1: the station points at itself; the pointing was not read",
        "f line 5: the known point K1 is given again with the values (2.000,1.001), which differ from the earlier "
        "(2.000,1.000); the earlier values stay",
        "f line 5: station K1 is set up again with an orientation of its directions other than the earlier set; the "
        "directions of this setup were not read (its distances and zenith angles were)",
        precision}},
      {oneFace,
       {"f line 2: station K1: round 1 was observed on face left only; its directions are used as read, not meaned "
        "over both faces",
        "f line 2: station K1: target P2: round 1 has a zenith angle on face left only, so the index error cannot be "
        "found; the zenith angle of the round was not used",
        "f line 3: station K1: target P3: round 1 has a zenith angle on face left only, so the index error cannot be "
        "found; the zenith angle of the round was not used",
        precision}},
  };
  const test::LanguageScope english(Language::kEnglish);
  for (const Case& c : cases) {
    CNetwork network;
    const std::vector<std::string> said = ReadMessages(c.text, network);
    EXPECT_EQ(said, c.expected);
    for (const std::string& m : said) EXPECT_FALSE(test::HoldsHan(m)) << m;
  }
}


// Over many generated setups the reduced values scatter about the truth as
// the readings' noise says they should: RMS of error over the standard
// error of the mean close to 1. The readings' noise is uniform, ±1.5″ in
// the horizontal, ±2″ in the vertical, ±2 mm in distance (σ = a/√3); a
// direction is the mean of its two faces less that of the zero direction's
// four (σ²·(1/2 + 1/4)) per round, a zenith angle half the difference of
// its faces, a slope distance the mean of its 2n readings.
TEST(FieldBookReduction, ScattersAboutTheTruthAsTheNoiseSays) {
  for (const int rounds : {2, 3}) {
    double directions = 0.0, zeniths = 0.0, slopes = 0.0;
    int nd = 0, nz = 0, ns = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      const GeneratedSurvey survey(seed * 101, rounds);
      FieldBook book;
      test::RecordingSink messages;
      ReadGsiText(book, WriteGsi16(survey), messages, "f");
      const FieldBookReduction reduction = ReduceFieldBook(book, FieldBookLimitsFor(PlanarGrade::kFourth));
      const double n = rounds;
      const double sigmaDirection = 1.5 / std::sqrt(3.0) * std::sqrt(0.75 / n) * kArcSecond;
      const double sigmaZenith = 2.0 / std::sqrt(3.0) / std::sqrt(2.0 * n) * kArcSecond;
      const double sigmaSlope = 0.002 / std::sqrt(3.0) / std::sqrt(2.0 * n);
      for (size_t s = 0; s < reduction.setups.size(); ++s)
        for (const ReducedTarget& t : reduction.setups[s].targets) {
          const Truth truth = survey.TruthOf(s, t.target);
          if (t.target != survey.FirstTarget(s)) {
            directions += std::pow(AngleDifference(*t.direction, truth.direction) / sigmaDirection, 2), ++nd;
            slopes += std::pow((*t.slopeDistance - truth.slope) / sigmaSlope, 2), ++ns;
          }
          zeniths += std::pow((*t.zenith - truth.zenith) / sigmaZenith, 2), ++nz;
        }
    }
    SCOPED_TRACE(rounds);
    EXPECT_NEAR(std::sqrt(directions / nd), 1.0, 0.15);
    EXPECT_NEAR(std::sqrt(zeniths / nz), 1.0, 0.15);
    EXPECT_NEAR(std::sqrt(slopes / ns), 1.0, 0.15);
  }
}

}  // namespace
}  // namespace varo
