#include "input/pingchayi_reader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/angles.h"
#include "core/number_text.h"
#include "core/text_codec.h"
#include "input/input_lines.h"

namespace varo {

namespace {

constexpr size_t kPingChaYiFieldCount = 14;
// A line with fewer than five fields has this height difference (field 5).
constexpr std::string_view kMissingField5 = "99";
constexpr std::string_view kStationMarker = "[STATION]";
constexpr std::string_view kObservationMarker = "[OBSER]";
constexpr std::string_view kUnsupportedFormatMessage = "对不起,此数据格式暂时无法处理！";

// Station codes: which values of a point are known.
constexpr std::string_view kKnownXY = "10";
constexpr std::string_view kKnownH = "01";
constexpr std::string_view kKnownXYH = "11";

bool IsSupported(int format) {
  return format == kPingChaYiPlanar || format == kPingChaYiLevelling || format == kPingChaYiBoth;
}
bool HasPlanarData(int format) { return format == kPingChaYiPlanar || format == kPingChaYiBoth; }
bool HasLevellingData(int format) { return format == kPingChaYiLevelling || format == kPingChaYiBoth; }

// Number of bytes of the UTF-8 character that starts text (1 for a stray
// byte), never more than text holds.
size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size());
}

// The value of a header line "<key><one separator character><value>". The
// separator may be any character, a full-width one included.
std::string_view HeaderValue(std::string_view line, std::string_view key) {
  line.remove_prefix(key.size());
  if (line.empty()) return line;
  line.remove_prefix(CharacterLength(line));
  return line;
}

// The format number is truncated toward zero; a value no int can hold is as
// unsupported as any other.
int FormatNumber(double value) {
  constexpr double kLargestFormat = 1e6;
  if (!(std::fabs(value) < kLargestFormat)) return 0;
  return static_cast<int>(value);
}

struct ReaderState {
  int format = 0;
  bool stationSection = false;
  bool observationSection = false;
};

// Lines without a comma, wherever they stand: header values and markers.
void ReadHeaderLine(CNetwork& network, std::string_view line, ReaderState& state) {
  if (line.starts_with("MO")) {
    network.sigmaDirection = ParseNumber(HeaderValue(line, "MO"));
  } else if (line.starts_with("MS")) {
    network.sigmaDistConst = ParseNumber(HeaderValue(line, "MS"));
  } else if (line.starts_with("MR")) {
    network.sigmaDistPpm = ParseNumber(HeaderValue(line, "MR"));
  } else if (line.starts_with("Format")) {
    state.format = FormatNumber(ParseNumber(HeaderValue(line, "Format")));
  } else if (line == kStationMarker) {
    state.stationSection = true;
  } else if (line == kObservationMarker) {
    state.observationSection = true;
  }
}

void MarkKnownXY(CNetwork& network, const std::string& name, const LineFields& fields) {
  const CStation* before = network.FindStation(name);
  const bool wasKnown = before != nullptr && before->isKnownXY;
  CStation& point = *network.GetPlanarStation(name, true);
  point.coord.SetXY(fields.Number(3), fields.Number(4));
  point.given.SetXY(point.coord.x, point.coord.y);
  if (!wasKnown) ++network.knownXYCount;
}

void MarkKnownH(CNetwork& network, const std::string& name, double height) {
  const CStation* before = network.FindStation(name);
  const bool wasKnown = before != nullptr && before->isKnownH;
  CStation& point = *network.GetLevellingStation(name, true);
  point.coord.SetH(height);
  point.given.SetH(height);
  if (!wasKnown) ++network.knownHCount;
}

// Which station codes a format uses: format 1 only "10", format 4 only
// "01", format 6 all three.
bool UsesCode(int format, std::string_view code) {
  switch (format) {
    case kPingChaYiPlanar:
      return code == kKnownXY;
    case kPingChaYiLevelling:
      return code == kKnownH;
    case kPingChaYiBoth:
      return code == kKnownXY || code == kKnownH || code == kKnownXYH;
    default:
      return false;
  }
}

// A point of the station section. A line whose code the format does not use
// (a point without known values among them) is skipped.
void ReadStationLine(CNetwork& network, int format, const LineFields& fields, double height) {
  const std::string_view code = fields[2];
  if (!UsesCode(format, code)) return;
  const std::string name(fields[1]);
  if (code != kKnownH) MarkKnownXY(network, name, fields);  // "10", "11"
  if (code != kKnownXY) MarkKnownH(network, name, height);  // "01", "11"
}

// An observed line: the planar part (direction, distance) first, then the
// levelling part (height difference, length) stored at both ends.
void ReadObservationLine(CNetwork& network, int format, const LineFields& fields, double heightDifference) {
  const std::string from(fields[1]);
  const std::string to(fields[2]);
  const double distance = fields.Number(4);
  if (HasPlanarData(format)) {
    CStation& station = *network.GetPlanarStation(from, false);
    CStation& target = *network.GetPlanarStation(to, false);
    station.SetPlanarObservation(distance, DmsToRadians(fields.Number(3)), &target);
  }
  if (HasLevellingData(format)) {
    CStation& station = *network.GetLevellingStation(from, false);
    CStation& target = *network.GetLevellingStation(to, false);
    station.SetLevellingObservation(distance, heightDifference, &target);
    target.SetLevellingObservation(distance, -heightDifference, &station);
  }
}

}  // namespace

int ReadPingChaYiText(CNetwork& network, std::string_view utf8, MessageSink& messages) {
  ReaderState state;
  InputLines lines(utf8);
  std::string line;
  while (lines.Next(line)) {
    const bool hasComma = HasComma(line);
    if (!hasComma) ReadHeaderLine(network, line, state);
    if (!state.stationSection && !state.observationSection) continue;  // header lines with commas
    if (!IsSupported(state.format)) {
      messages.Show(std::string(kUnsupportedFormatMessage));
      return 0;
    }
    const LineFields fields(line, kPingChaYiFieldCount);
    const double field5 = ParseNumber(fields.Count() < 5 ? kMissingField5 : fields[5]);
    if (!state.observationSection) {
      ReadStationLine(network, state.format, fields, field5);
    } else if (hasComma) {
      ReadObservationLine(network, state.format, fields, field5);
    }
  }
  return state.format;
}

PingChaYiRead ReadPingChaYiFile(CNetwork& network, const std::string& path, MessageSink& messages) {
  std::string text;
  std::string reason;
  if (!ReadTextFile(path, text, reason)) return {IoStatus::CannotRead(path, reason), 0};
  const int format = ReadPingChaYiText(network, text, messages);
  return {IoStatus::Success(), format};
}

}  // namespace varo
