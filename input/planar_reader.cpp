#include "input/planar_reader.h"

#include <algorithm>
#include <cstddef>

#include "core/angles.h"
#include "core/text_codec.h"
#include "input/input_lines.h"

namespace varo {

namespace {

constexpr size_t kPlanarFieldCount = 7;
// A working height at or below this counts as absent: a known point line
// fills it in, a height that a levelling file set earlier stays.
constexpr double kNoHeightBelow = 1e-6;

enum class ObservationKind { kDirection, kDistance, kAzimuth, kNone };

// Field 2 of an observation line: the kind letter alone, in either case.
ObservationKind KindOf(std::string_view field) {
  if (field.size() != 1) return ObservationKind::kNone;
  switch (field[0]) {
    case 'l':
    case 'L':
      return ObservationKind::kDirection;
    case 's':
    case 'S':
      return ObservationKind::kDistance;
    case 'a':
    case 'A':
      return ObservationKind::kAzimuth;
    default:
      return ObservationKind::kNone;
  }
}

void ReadPrecisionLine(CNetwork& network, const LineFields& fields) {
  network.sigmaDirection = fields.Number(1);
  network.sigmaDistConst = fields.Number(2);
  network.sigmaDistPpm = fields.Number(3);
}

// Known point line: name, X, Y and an optional height. The height is a
// working height only; the point does not become a known height station.
void ReadKnownPoint(CNetwork& network, const LineFields& fields) {
  const std::string name(fields[1]);
  const CStation* before = network.FindStation(name);
  const bool wasKnown = before != nullptr && before->isKnownXY;
  CStation& point = *network.GetPlanarStation(name, true);
  point.coord.SetXY(fields.Number(2), fields.Number(3));
  if (point.coord.h < kNoHeightBelow) point.coord.h = fields.Number(4);
  point.given.SetXY(point.coord.x, point.coord.y);
  if (!wasKnown) ++network.knownXYCount;
}

void ReadObservation(CNetwork& network, CStation& current, ObservationKind kind, const LineFields& fields) {
  CStation& target = *network.GetPlanarStation(std::string(fields[1]), false);
  const double value = fields.Number(3);
  switch (kind) {
    case ObservationKind::kDistance:
      current.SetPlanarObservation(value, 0.0, &target);
      break;
    case ObservationKind::kDirection:
      current.SetPlanarObservation(0.0, DmsToRadians(value), &target);
      break;
    case ObservationKind::kAzimuth: {
      // One full turn up at the current station and half a turn round at the
      // target, neither reduced to [0, 2π): a stored azimuth is always
      // positive, so a known azimuth of 0 is not mistaken for none.
      const double azimuth = DmsToRadians(value);
      current.SetKnownAzimuth(azimuth + kTwoPi, &target);
      target.SetKnownAzimuth(azimuth + kPi, &current);
      network.hasKnownAzimuth = true;
      break;
    }
    case ObservationKind::kNone:
      break;
  }
}

}  // namespace

void ReadPlanarText(CNetwork& network, std::string_view utf8) {
  // A line names about one station not seen before.
  network.ReserveStations(static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1);
  network.inputText.clear();
  bool precisionRead = false;
  CStation* current = nullptr;

  InputLines lines(utf8);
  std::string line;
  while (lines.Next(line)) {
    network.inputText += line;
    network.inputText += "\r\n";
    const LineFields fields(line, kPlanarFieldCount);

    if (!precisionRead) {
      ReadPrecisionLine(network, fields);
      precisionRead = true;
    } else if (!HasComma(line)) {
      current = network.GetPlanarStation(line, false);
    } else if (const ObservationKind kind = KindOf(fields[2]); kind == ObservationKind::kNone) {
      ReadKnownPoint(network, fields);
    } else if (current != nullptr) {  // observations before the first station line are skipped
      ReadObservation(network, *current, kind, fields);
    }
  }
}

IoStatus ReadPlanarFile(CNetwork& network, const std::string& path) {
  std::string text;
  std::string reason;
  if (!ReadTextFile(path, text, reason)) return IoStatus::CannotRead(path, reason);
  ReadPlanarText(network, text);
  return IoStatus::Success();
}

}  // namespace varo
