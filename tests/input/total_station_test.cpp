// SPDX-License-Identifier: Apache-2.0
// The readers of total stations' files and the field-book reduction, from
// files written here through the formats' documented layouts (Leica's GSI
// words, Sokkia's SDR33 records) out of a generated network: true
// coordinates and heights → true pointings with realistic noise, two or
// three rounds of face left and face right, each set starting on any
// neighbour, the circle set anew each round, a collimation and an index
// error of the instrument. Read back, the reduced observations must agree
// with the truth the generator started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/network.h"
#include "core/trig_observation.h"
#include "input/field_book_reduction.h"
#include "input/gsi_reader.h"
#include "input/sdr33_reader.h"
#include "input/total_station_reader.h"
#include "support/noise.h"
#include "support/test_support.h"

namespace varo {
namespace {

constexpr double kArcSecond = 1.0 / kSecondsPerRadian;

struct Point {
  std::string name;
  double x, y, h;
};

// One pointing as the instrument records it, and the truth behind it.
struct Shot {
  std::string target;
  Face face;
  double horizontal, zenith, slope, horizontalDistance, targetHeight;
  int round;
};

struct GeneratedSetup {
  std::string station;
  double instrumentHeight;
  bool known;
  std::vector<Shot> shots;
};

struct Truth {
  double direction;  // from the set's first target, [0, 2π)
  double zenith;     // from the instrument's axis to the reflector
  double slope;
  double horizontalDistance;
  double targetHeight;
};

double InCircle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

class GeneratedSurvey {
 public:
  GeneratedSurvey(std::uint64_t seed, int rounds) : noise_(seed) {
    const char* names[] = {"K1", "K2", "P3", "P4", "P5", "P6"};
    for (const char* name : names)
      points_.push_back({name, 3000.0 + noise_.Uniform(600.0), 5000.0 + noise_.Uniform(600.0), 80.0 + noise_.Uniform(30.0)});
    for (size_t s = 0; s < points_.size(); ++s) MakeSetup(s, rounds);
  }

  const std::vector<GeneratedSetup>& Setups() const { return setups_; }
  const std::vector<Point>& Points() const { return points_; }
  // The truth of station → target in the set of the setup.
  Truth TruthOf(size_t setup, const std::string& target) const { return truths_[setup].at(target); }
  std::string FirstTarget(size_t setup) const { return first_[setup]; }

  GeneratedSetup& MutableSetup(size_t s) { return setups_[s]; }

 private:
  void MakeSetup(size_t s, int rounds) {
    const Point& station = points_[s];
    GeneratedSetup setup{station.name, 1.35 + noise_.Uniform(0.2), s < 2, {}};
    struct Target {
      const Point* point;
      double azimuth;
      Truth truth;
    };
    std::vector<Target> targets;
    for (size_t t = 0; t < points_.size(); ++t) {
      if (t == s) continue;
      const Point& p = points_[t];
      const double v = 1.3 + noise_.Uniform(0.4);
      const double d = std::hypot(p.x - station.x, p.y - station.y);
      const double dh = (p.h + v) - (station.h + setup.instrumentHeight);
      targets.push_back({&p, Azimuth(station.x, station.y, p.x, p.y),
                         Truth{0.0, std::atan2(d, dh), std::hypot(d, dh), d, v}});
    }
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.azimuth < b.azimuth; });
    // The set starts on any neighbour and runs clockwise from it.
    std::rotate(targets.begin(), targets.begin() + static_cast<long>(noise_.Uniform(1.0) * 2.4 + 2.4) % 5, targets.end());
    std::map<std::string, Truth> truths;
    for (Target& t : targets) {
      t.truth.direction = InCircle(t.azimuth - targets.front().azimuth);
      truths[t.point->name] = t.truth;
    }
    truths_.push_back(truths);
    first_.push_back(targets.front().point->name);
    const double orientation = InCircle(noise_.Uniform(kPi) + kPi);
    const double collimation = 6.0 * kArcSecond;  // 2C = 2c = 12″
    const double index = 15.0 * kArcSecond;
    const auto shot = [&](const Target& t, Face face, int round) {
      const double circle = orientation + kPi * (round - 1) / rounds;
      const double noisy = t.azimuth + circle + noise_.Uniform(1.5) * kArcSecond;
      const double hz = face == Face::kLeft ? noisy + collimation : noisy + kPi - collimation;
      const double z = t.truth.zenith + noise_.Uniform(2.0) * kArcSecond;
      const double zenith = face == Face::kLeft ? z + index : kTwoPi - z + index;
      const double slope = t.truth.slope + noise_.Uniform(0.002);
      setup.shots.push_back({t.point->name, face, InCircle(hz), zenith, slope, slope * std::sin(z), t.truth.targetHeight, round});
    };
    for (int r = 1; r <= rounds; ++r) {
      for (const Target& t : targets) shot(t, Face::kLeft, r);
      shot(targets.front(), Face::kLeft, r);  // closing on the zero direction
      shot(targets.front(), Face::kRight, r);
      for (auto t = targets.rbegin(); t != targets.rend(); ++t) shot(*t, Face::kRight, r);
    }
    setups_.push_back(setup);
  }

  test::Noise noise_;
  std::vector<Point> points_;
  std::vector<GeneratedSetup> setups_;
  std::vector<std::map<std::string, Truth>> truths_;
  std::vector<std::string> first_;
};

// ---- GSI-16, by the word layout of Leica's "Data format" chapter ----

std::string Padded(std::string data, size_t width, char fill = '0') {
  return std::string(width - std::min(width, data.size()), fill) + data;
}

std::string GsiWord(int index, const std::string& info, double scaled, bool sixteen) {
  const long long n = std::llround(std::abs(scaled));
  char head[8];
  std::snprintf(head, sizeof head, "%02d%s%c", index, info.c_str(), scaled < 0 ? '-' : '+');
  return std::string(head) + Padded(std::to_string(n), sixteen ? 16 : 8) + " ";
}

std::string GsiName(int index, const std::string& name, bool sixteen) {
  return Padded(std::to_string(index), 2) + "....+" + Padded(name, sixteen ? 16 : 8) + " ";
}

// Angles in gon (unit 2, five decimals), lengths in metres to 1/10 mm (unit 6).
std::string WriteGsi(const GeneratedSurvey& survey, bool sixteen) {
  const std::string star = sixteen ? "*" : "";
  const auto gon = [&](double radians) { return radians * 200.0 / kPi * 1e5; };
  std::string text;
  for (const GeneratedSetup& setup : survey.Setups()) {
    text += star + GsiName(11, setup.station, sixteen);
    if (setup.known) {
      const auto p = std::find_if(survey.Points().begin(), survey.Points().end(),
                                  [&](const Point& q) { return q.name == setup.station; });
      text += GsiWord(84, "..16", p->y * 1e4, sixteen) + GsiWord(85, "..16", p->x * 1e4, sixteen) +
              GsiWord(86, "..16", p->h * 1e4, sixteen);
    }
    text += GsiWord(88, "..16", setup.instrumentHeight * 1e4, sixteen) + "\r\n";
    for (const Shot& s : setup.shots)
      text += star + GsiName(11, s.target, sixteen) + GsiWord(21, ".102", gon(s.horizontal), sixteen) +
              GsiWord(22, ".102", gon(s.zenith), sixteen) + GsiWord(31, "..06", s.slope * 1e4, sixteen) +
              GsiWord(32, "..06", s.horizontalDistance * 1e4, sixteen) +
              GsiWord(87, "..16", s.targetHeight * 1e4, sixteen) + "\r\n";
  }
  return text;
}

// ---- SDR33, by its records' columns (16-column fields from column 5) ----

std::string Field(const std::string& text) { return text + std::string(16 - std::min<size_t>(16, text.size()), ' '); }
std::string Number(double value, int decimals) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return Field(buffer);
}

std::string WriteSdr33(const GeneratedSurvey& survey) {
  const auto degrees = [](double radians) { return radians * kDegreesPerRadian; };
  std::string text = std::string("00NMSDR33 V04-04.02     ") + "04-Jan-27 04:00  " + "1111" + "11\r\n";
  text.replace(40, 2, "11");  // columns 41, 42: degrees, metres
  text += std::string("01KI1") + Field("SET5F") + "123456" + Field("SET5F") + "123456" + "11" + "0.000\r\n";
  for (const GeneratedSetup& setup : survey.Setups()) {
    const auto p = std::find_if(survey.Points().begin(), survey.Points().end(),
                                [&](const Point& q) { return q.name == setup.station; });
    text += "02TP" + Field(setup.station) + (setup.known ? Number(p->x, 4) + Number(p->y, 4) + Number(p->h, 4)
                                                          : Field("") + Field("") + Field("")) +
            Number(setup.instrumentHeight, 4) + "\r\n";
    double height = -1.0;
    for (const Shot& s : setup.shots) {
      if (s.targetHeight != height) text += "03NM" + Number(s.targetHeight, 4) + "\r\n";
      height = s.targetHeight;
      text += std::string("09") + (s.face == Face::kLeft ? "F1" : "F2") + Field(setup.station) + Field(s.target) +
              Number(s.slope, 4) + Number(degrees(s.zenith), 8) + Number(degrees(s.horizontal), 8) + "\r\n";
    }
  }
  return text;
}

struct FormatCase {
  const char* name;
  std::string (*write)(const GeneratedSurvey&);
  bool instrumentHorizontalDistance;  // the file holds the instrument's D
};

std::string WriteGsi16(const GeneratedSurvey& s) { return WriteGsi(s, true); }
std::string WriteGsi8Text(const GeneratedSurvey& s) { return WriteGsi(s, false); }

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
  const Point& k1 = survey.Points()[0];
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
        HostileCase{"GsiTruncatedWord", kGsiStation + "*110002+0000000000000P02 21.102+00000000123 \r\n", "无法读取"},
        HostileCase{"GsiLettersInNumber", kGsiStation + "*110002+0000000000000P02 21.102+00000000123X5670 \r\n", "无法读取"},
        HostileCase{"GsiPointingWithoutTarget", kGsiStation + "*21.102+0000000012345670 \r\n", "没有点号"},
        HostileCase{"SdrObservationBeforeStation", kSdrHead.substr(0, kSdrHead.find('\n') + 1) +
                                           "09F1ST1             P02             100.0000        500.00000000    10.00000000     \r\n",
                    "没有所属测站"},
        HostileCase{"SdrNegativeDistance",
                    "02TPST1             0               0               0               1.5000          \r\n"
                    "09F1ST1             P02             -100.0000       90.00000000     10.00000000     \r\n",
                    "为负数"},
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

}  // namespace
}  // namespace varo
