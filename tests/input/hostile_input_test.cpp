// SPDX-License-Identifier: Apache-2.0
// Every reader takes any text without crashing or hanging: binary data, NUL
// bytes, very long lines, empty files, a header alone, numbers too large for
// a double. What stays true of the network afterwards is checked here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_characters.h"
#include "core/text_codec.h"
#include "input/levelling_reader.h"
#include "input/line_check.h"
#include "input/pingchayi_reader.h"
#include "input/planar_reader.h"
#include "network_queries.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::LevellingNode;
using test::PlanarNode;
using test::StationNames;
using namespace std::string_literals;

struct Reader {
  const char* name;
  void (*read)(CNetwork&, std::string_view, MessageSink&);
  const char* headerAlone;  // a file of header lines only
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

const Reader kReaders[] = {
    {"planar", [](CNetwork& n, std::string_view text, MessageSink& m) { ReadPlanarText(n, text, m, "f"); },
     "1.5,3,2\r\n"},
    {"levelling", [](CNetwork& n, std::string_view text, MessageSink& m) { ReadLevellingText(n, text, m, "f"); },
     "水准网\r\n"},
    {"pingchayi", [](CNetwork& n, std::string_view text, MessageSink& m) { ReadPingChaYiText(n, text, m, "f"); },
     "MO:1.5\r\nMS:3\r\nMR:2\r\nFormat:6\r\n[STATION]\r\n[OBSER]\r\n"},
};

// What must hold of any network the readers and the line check leave: every
// value stored is one a computation can use.
void ExpectSoundNetwork(const CNetwork& network) {
  std::set<const CStation*> stations;
  for (const CStation& s : network.Stations()) stations.insert(&s);
  for (const double value : {network.sigmaDirection, network.sigmaDistConst, network.sigmaDistPpm})
    EXPECT_TRUE(std::isfinite(value));
  for (const CStation& s : network.Stations()) {
    for (const double value : {s.coord.x, s.coord.y, s.coord.h, s.given.x, s.given.y, s.given.h})
      EXPECT_TRUE(std::isfinite(value)) << s.name;
    EXPECT_EQ(s.name.find_first_of(std::string(" \n\x1a", 3)), std::string::npos);
    EXPECT_FALSE(HoldsControlOrNoncharacter(s.name)) << s.name;
    EXPECT_EQ(network.FindStation(s.name), &s);
    for (const ObservationList* list : {&s.directions, &s.levellings}) {
      std::set<const CStation*> targets;
      for (const CObservation& node : *list) {
        EXPECT_TRUE(stations.contains(node.target));
        EXPECT_TRUE(targets.insert(node.target).second) << "two nodes for one target at " << s.name;
        EXPECT_EQ(list->Find(node.target), &node);
        for (const double value : {node.distance, node.direction, node.azimuth})
          EXPECT_TRUE(std::isfinite(value)) << s.name << " → " << node.target->name;
      }
    }
  }
}

// After the line check every planar line has a length, or is a line between
// two known stations, or starts at a station with coordinates.
void ExpectCheckedLines(const CNetwork& network) {
  for (const CStation& s : network.Stations()) {
    for (const CObservation& node : s.directions) {
      const bool bothKnown = s.isKnownXY && node.target->isKnownXY;
      const bool hasLength = node.distance >= 1e-7;
      const bool hasCoordinates = s.isKnownXY || s.hasApproxXY;
      EXPECT_TRUE(bothKnown || hasLength || hasCoordinates) << s.name << " → " << node.target->name;
    }
  }
}

std::string RunAll(const Reader& reader, CNetwork& network, std::string_view text) {
  test::RecordingSink sink;
  reader.read(network, text, sink);
  ExpectSoundNetwork(network);
  const std::string summary = PointSummary(network, sink);
  ExpectSoundNetwork(network);
  ExpectCheckedLines(network);
  return summary;
}

class HostileInput : public testing::TestWithParam<Reader> {};

TEST_P(HostileInput, EmptyTextAddsNothing) {
  CNetwork network;
  EXPECT_EQ(RunAll(GetParam(), network, ""), "");
  EXPECT_FALSE(network.HasStations());
  EXPECT_EQ(RunAll(GetParam(), network, "\r\n\n   \n\x1a"), "");
  EXPECT_FALSE(network.HasStations());
}

TEST_P(HostileInput, AHeaderAloneAddsNoStation) {
  CNetwork network;
  EXPECT_EQ(RunAll(GetParam(), network, GetParam().headerAlone), "");
  EXPECT_FALSE(network.HasStations());
}

// A name that holds a NUL is no name: its line is left out with a message.
TEST_P(HostileInput, NamesWithNulBytesAreLeftOut) {
  CNetwork network;
  const std::string text = "1,2,3\nFormat:6\n[OBSER]\nA\0B,C\0,1,2,3\n"s;
  test::RecordingSink sink;
  GetParam().read(network, text, sink);
  ExpectSoundNetwork(network);
  EXPECT_EQ(network.FindStation(std::string("A\0B", 3)), nullptr);
  EXPECT_EQ(network.FindStation(std::string("C\0", 2)), nullptr);
  // The planar and levelling readers also name "Format:6" and "[OBSER]":
  // no station lines with observations, no levelling lines.
  EXPECT_EQ(std::count_if(sink.messages.begin(), sink.messages.end(),
                          [](const std::string& m) { return m.starts_with("f 第4行"); }),
            1);
}

TEST_P(HostileInput, AVeryLongLineIsOneLine) {
  std::string text = "Format:6\n[OBSER]\n";
  for (int i = 0; i < 200000; ++i) text += "AB,";
  text += "\n";
  std::string names = "Format:6\n[OBSER]\n";
  for (int i = 0; i < 200000; ++i) names += "N";
  names += ",";
  for (int i = 0; i < 200000; ++i) names += "M";
  names += ",1,2,3\n";
  CNetwork network;
  RunAll(GetParam(), network, text);
  RunAll(GetParam(), network, names);
  EXPECT_LE(network.StationCount(), 4u);
}

// A number too large for a double is no value: its line is left out with a
// message (the planar reader refuses the file for its precision line).
TEST_P(HostileInput, HugeNumbersAreLeftOutWithAMessage) {
  CNetwork network;
  const std::string text =
      "1e999,-1e999,1e999\nFormat:6\n[STATION]\nK,11,1e999,-1e999,1e999\n[OBSER]\n"
      "K\nP,s,1e999\nK,P,1e999,1e999,-1e999\nQ,R,1e999,1e999\n";
  test::RecordingSink sink;
  GetParam().read(network, text, sink);
  ExpectSoundNetwork(network);
  EXPECT_FALSE(sink.messages.empty());
  for (const std::string& message : sink.messages) EXPECT_EQ(message.rfind("f 第", 0), 0u) << message;
}

TEST_P(HostileInput, NamesOfNumberWordsReadAsZero) {
  CNetwork network;
  RunAll(GetParam(), network, "nan,inf,nan\nFormat:nan\n[OBSER]\nK,nan,inf\nK,inf,nan,nan,inf\n");
  for (const CStation& s : network.Stations()) {
    EXPECT_FALSE(std::isnan(s.coord.x));
    for (const CObservation& node : s.levellings) EXPECT_EQ(node.distance, 0.0);
  }
}

// Deterministic pseudo-random bytes, biased towards the characters that make
// structure: commas, line ends, markers' letters.
std::string RandomBytes(uint32_t& state, size_t size) {
  static constexpr std::string_view kStructure = ",,,\n\n\r 01lsaASL.-e[]STATIONOBSERFormat:6MO\x1a";
  std::string bytes;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    const uint32_t r = state >> 8;
    bytes += (r & 1) != 0 ? kStructure[(r >> 1) % kStructure.size()] : static_cast<char>(r >> 16);
  }
  return bytes;
}

TEST_P(HostileInput, RandomBytesLeaveASoundNetwork) {
  uint32_t state = 20240601;
  for (int round = 0; round < 300; ++round) {
    const std::string text = DecodeFileText(RandomBytes(state, 1 + round * 7));
    CNetwork network;
    RunAll(GetParam(), network, text);
    if (testing::Test::HasFailure()) FAIL() << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(EachReader, HostileInput, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<Reader>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace varo
