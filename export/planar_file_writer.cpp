// SPDX-License-Identifier: Apache-2.0
#include "export/planar_file_writer.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/angles.h"
#include "export/export_file.h"

namespace varo {

namespace {

constexpr std::string_view kLineEnd = "\n";

// The shortest text that reads back as the same double.
std::string Exact(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string TwoDigits(long long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

bool IsAzimuthCopy(const CStation& station, const CObservation& node) {
  const CObservation* back = node.target->directions.Find(&station);
  return back && back->hasAzimuth && std::fabs(back->azimuth - node.azimuth - kPi) < 1e-9;
}

std::string DmsReading(double radians) {
  if (!std::isfinite(radians)) return "0";
  constexpr long long kSteps = 10000;  // of a second
  constexpr long long kFullCircle = 360LL * 3600 * kSteps;
  long long total = std::llround(radians * kDegreesPerRadian * 3600.0 * kSteps) % kFullCircle;
  if (total < 0) total += kFullCircle;
  const long long degrees = total / (3600 * kSteps);
  const long long minutes = total / (60 * kSteps) % 60;
  const long long steps = total % (60 * kSteps);
  std::string text = std::to_string(degrees) + "." + TwoDigits(minutes) + TwoDigits(steps / kSteps);
  std::string fraction = std::to_string(steps % kSteps);
  fraction.insert(0, 4 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return text + fraction;
}

Outcome WritePlanarFile(const CNetwork& network, const std::string& path, const Feedback& feedback) {
  ExportFile file(path, ExportFile::Content::kGbkText, feedback);
  const auto line = [&file](const std::string& text) {
    file.Put(text);
    file.Put(kLineEnd);
  };
  line(Exact(network.sigmaDirection) + "," + Exact(network.sigmaDistConst) + "," + Exact(network.sigmaDistPpm));
  for (const CStation& s : network.Stations()) {
    if (!s.isKnownXY) continue;
    std::string known = s.name + "," + Exact(s.given.x) + "," + Exact(s.given.y);
    if (s.coord.h != 0.0) known += "," + Exact(s.coord.h);
    line(known);
  }
  for (const CStation& s : network.Stations()) {
    if (file.Stopped()) break;
    bool stationWritten = false;
    const auto put = [&](const std::string& text) {
      if (!stationWritten) line(s.name);
      stationWritten = true;
      line(text);
    };
    for (const CObservation& o : s.directions) {
      const std::string& target = o.target->name;
      if (!o.noDirection) put(target + ",L," + DmsReading(o.direction));
      const bool computed = s.isKnownXY && o.target->isKnownXY;
      if (o.distance > 0.0 && !o.enteredAtTarget && !computed) put(target + ",S," + Exact(o.distance));
      if (o.hasAzimuth && !IsAzimuthCopy(s, o)) put(target + ",A," + DmsReading(o.azimuth - kTwoPi));
    }
    // Then those switched off here, marked, with the values they had.
    for (const SwitchedOffObservation& off : network.switchedOff) {
      if (off.station != s.name) continue;
      const std::string mark = std::string(kSwitchedOffMark) + off.target;
      switch (off.kind) {
        case ListedKind::kDirection:
          put(mark + ",L," + DmsReading(off.atStation.direction));
          break;
        case ListedKind::kDistance:
          put(mark + ",S," + Exact(off.atStation.distance));
          break;
        case ListedKind::kAzimuth:
          put(mark + ",A," + DmsReading(off.atStation.azimuth - kTwoPi));
          break;
        case ListedKind::kHeightDifference:
          break;  // a levelled line is no line of this file
      }
    }
  }
  return file.Commit();
}

}  // namespace varo
