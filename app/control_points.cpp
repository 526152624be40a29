// SPDX-License-Identifier: Apache-2.0
#include "app/control_points.h"

#include <cmath>
#include <string>
#include <vector>

#include "adjust/coordinate_operation.h"
#include "core/number_text.h"
#include "core/texts.h"
#include "input/line_report.h"

namespace varo {

namespace {

// "GK," begins a Gauss-Krüger zone of CGCS2000.
constexpr std::string_view kZonePrefix = "GK,";

std::string FilePrefix(const ControlPointFile& file) { return file.fileName.empty() ? "" : file.fileName + " "; }

}  // namespace

Outcome PlaceControlPoints(CNetwork& network, const ControlPointFile& file, MessageSink& messages) {
  if (file.points.empty()) return Outcome::Success();
  std::string error = Text(TextId::kControlNoSystem);
  std::optional<CoordinateOperation> toGeocentric;
  bool zoneOrder = false;  // x (north), y (east), H: the pipeline takes easting first
  if (file.system.starts_with(kZonePrefix)) {
    if (const std::optional<GaussKrugerZone> zone = ParseGaussKrugerZone(file.system.substr(kZonePrefix.size()))) {
      toGeocentric = CoordinateOperation::FromDefinition(GaussKrugerDefinition(*zone), error);
      zoneOrder = true;
    } else {
      error = Text(TextId::kControlBadZone);
    }
  } else if (!file.system.empty()) {
    toGeocentric = CoordinateOperation::BetweenSystemsAsDefined(file.system, kCgcs2000Geocentric, error);
  }
  if (!toGeocentric) {
    messages.Show(Text(TextId::kControlSystemUnusable, FilePrefix(file), file.systemLine, file.system, error));
    return Outcome::Failure(Ending::kRefused, file.fileName);
  }
  const LineReport report(file.fileName, messages);
  for (const ControlPointFile::Point& p : file.points) {
    const std::array<double, 3>& c = p.coordinates;
    const std::array<double, 3> xyz = zoneOrder ? toGeocentric->Inverse({c[1], c[0], c[2]}) : toGeocentric->Forward(c);
    const std::string text =
        p.name + "," + FormatFixed(c[0], 4) + "," + FormatFixed(c[1], 4) + "," + FormatFixed(c[2], 4);
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
      report.Show(p.line, text, Text(TextId::kLineNotGeocentric));
      continue;
    }
    const CStation* before = network.FindStation(p.name);
    if (before != nullptr && before->isKnownXYZ) {
      if (before->givenXYZ != xyz)
        report.Show(p.line, text,
                    line_problems::GivenAgain(p.name,
                                              Fixed3(before->givenXYZ[0]) + "," + Fixed3(before->givenXYZ[1]) + "," +
                                                  Fixed3(before->givenXYZ[2]),
                                              Fixed3(xyz[0]) + "," + Fixed3(xyz[1]) + "," + Fixed3(xyz[2])));
      continue;
    }
    network.GetGnssStation(p.name, true)->givenXYZ = xyz;
  }
  return Outcome::Success();
}

}  // namespace varo
