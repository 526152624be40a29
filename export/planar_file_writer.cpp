// SPDX-License-Identifier: Apache-2.0
#include "export/planar_file_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/angles.h"
#include "core/trig_observation.h"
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

std::string Height(double metres) { return std::isfinite(metres) ? Exact(metres) : "0"; }

// A pointing as its line: "T1,Z,88.53277,1.696,1.574" (target height, then
// instrument height), "T1,SD,481.8837,1.696,1.574".
std::string PointingLine(const Observation& o, const std::string& target) {
  const std::string value = o.kind == kZenithAngleKind ? ",Z," + DmsReading(o.values[0]) : ",SD," + Exact(o.values[0]);
  return target + value + "," + Height(o.targetHeight) + "," + Height(o.instrumentHeight);
}

bool IsPointing(const Observation& o) { return o.kind == kZenithAngleKind || o.kind == kSlopeDistanceKind; }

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
  // The pointings switched on, by the station they were read at.
  std::vector<const CStation*> byIndex(network.StationCount(), nullptr);
  for (const CStation& s : network.Stations()) byIndex[s.index] = &s;
  std::vector<std::vector<const Observation*>> pointings(network.StationCount());
  for (const Observation& o : network.Observations())
    if (o.active && IsPointing(o) && o.station < pointings.size() && o.target < byIndex.size() && byIndex[o.target])
      pointings[o.station].push_back(&o);
  std::string precision =
      Exact(network.sigmaDirection) + "," + Exact(network.sigmaDistConst) + "," + Exact(network.sigmaDistPpm);
  // Four numbers make a precision line, and a known point's height a known
  // height, only in a file with pointing lines.
  const bool writesPointings =
      std::any_of(pointings.begin(), pointings.end(), [](const auto& at) { return !at.empty(); });
  if (network.sigmaZenith > 0.0 && writesPointings) precision += "," + Exact(network.sigmaZenith);
  line(precision);
  for (const CStation& s : network.Stations()) {
    if (!s.isKnownXY) continue;
    std::string known = s.name + "," + Exact(s.given.x) + "," + Exact(s.given.y);
    // A height on this line is a known height in a file of pointings, and
    // a working height in any other; a height the pointings' approximation
    // gave a point is neither.
    if (s.isKnownH && writesPointings) known += "," + Exact(s.given.h);
    else if (s.coord.h != 0.0 && !writesPointings) known += "," + Exact(s.coord.h);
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
      if (o.distance > 0.0 && !o.enteredAtTarget && !computed && !o.distanceFromPointings)
        put(target + ",S," + Exact(o.distance));
      if (o.hasAzimuth && !IsAzimuthCopy(s, o)) put(target + ",A," + DmsReading(o.azimuth - kTwoPi));
    }
    for (const Observation* o : pointings[s.index]) put(PointingLine(*o, byIndex[o->target]->name));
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
