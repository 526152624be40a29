#include "input/levelling_reader.h"

#include <algorithm>
#include <cstddef>

#include "core/text_codec.h"
#include "input/input_lines.h"

namespace varo {

namespace {

constexpr size_t kLevellingFieldCount = 7;

void ReadKnownHeight(CNetwork& network, const LineFields& fields) {
  const std::string name(fields[1]);
  const CStation* before = network.FindStation(name);
  const bool wasKnown = before != nullptr && before->isKnownH;
  CStation& point = *network.GetLevellingStation(name, true);
  point.coord.SetH(fields.Number(2));  // replaces any height the point had
  point.given.SetH(point.coord.h);
  if (!wasKnown) ++network.knownHCount;
}

// Stored at both ends: +h at the start point, −h at the end point, one
// length. A new start point is appended before a new end point.
void ReadLevelledLine(CNetwork& network, const LineFields& fields) {
  CStation& start = *network.GetLevellingStation(std::string(fields[1]), false);
  CStation& end = *network.GetLevellingStation(std::string(fields[2]), false);
  const double heightDifference = fields.Number(3);
  const double length = fields.Number(4);
  start.SetLevellingObservation(length, heightDifference, &end);
  end.SetLevellingObservation(length, -heightDifference, &start);
}

}  // namespace

void ReadLevellingText(CNetwork& network, std::string_view utf8) {
  // A line names about one station not seen before.
  network.ReserveStations(static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1);
  InputLines lines(utf8);
  std::string line;
  while (lines.Next(line)) {
    const auto commas = std::count(line.begin(), line.end(), ',');
    if (commas == 0) continue;
    const LineFields fields(line, kLevellingFieldCount);
    if (commas == 1) {
      ReadKnownHeight(network, fields);
    } else {
      ReadLevelledLine(network, fields);
    }
  }
}

IoStatus ReadLevellingFile(CNetwork& network, const std::string& path) {
  std::string text;
  std::string reason;
  if (!ReadTextFile(path, text, reason)) return IoStatus::CannotRead(path, reason);
  ReadLevellingText(network, text);
  return IoStatus::Success();
}

}  // namespace varo
