#include "input/line_check.h"

#include <cmath>
#include <utility>

#include "core/number_text.h"

namespace varo {

namespace {

// A distance (m) or coordinate sum below this counts as none.
constexpr double kNoLengthBelow = 1e-7;
constexpr int kSummaryDecimals = 4;

std::string MissingLengthMessage(const CStation& station, const CStation& target) {
  return station.name + " 到 " + target.name + " 的边没有";
}

bool HasCoordinates(const CStation& station) { return station.coord.x + station.coord.y >= kNoLengthBelow; }

}  // namespace

void CheckLineDistances(CStation& station, MessageSink& messages) {
  // The kept lines are gathered into a new list and replace the old one at
  // the end, so that removing many lines costs one pass. The old list stays
  // intact during the walk: a line back from station to itself is found
  // there as the very line being checked.
  ObservationList kept;
  for (const CObservation& observed : station.directions) {
    CObservation line = observed;
    CStation& target = *line.target;
    if (station.isKnownXY && target.isKnownXY) {
      const double dx = station.coord.x - target.coord.x;
      const double dy = station.coord.y - target.coord.y;
      line.distance = std::sqrt(dx * dx + dy * dy);
    } else if (!(line.distance >= kNoLengthBelow)) {
      const CObservation* back = target.FindPlanarObservation(&station);
      if (back == nullptr) {
        messages.Show(MissingLengthMessage(station, target));
        continue;
      }
      line.distance = back->distance;
      if (!(line.distance >= kNoLengthBelow) && !HasCoordinates(station)) {
        messages.Show(MissingLengthMessage(station, target));
        // For a line to station itself, back is the line being dropped here:
        // it leaves the list once, with the list that replaces it.
        if (&target != &station) target.RemovePlanarObservation(&station);
        continue;
      }
    }
    kept.Append(line);
  }
  station.directions = std::move(kept);
}

std::string PointSummary(CNetwork& network, MessageSink& messages) {
  std::string summary;
  for (CStation& station : network.Stations()) {
    CheckLineDistances(station, messages);
    summary += "\r\n";
    summary += station.name;
    summary += station.isKnownXY ? "\t已知点" : "\t未知点";
    summary += "\tX=" + FormatFixed(station.coord.x, kSummaryDecimals);
    summary += "Y=" + FormatFixed(station.coord.y, kSummaryDecimals);
    summary += "H=" + FormatFixed(station.coord.h, kSummaryDecimals);
    summary += "\r\n";
  }
  return summary;
}

}  // namespace varo
