// SPDX-License-Identifier: Apache-2.0
#include "adjust/apply_result.h"

#include <stdexcept>
#include <vector>

namespace varo {

namespace {

// The network's stations by their numbers.
std::vector<CStation*> ByNumber(CNetwork& network) {
  std::vector<CStation*> stations;
  for (CStation& s : network.Stations()) {
    // Numbers may come in any order or with gaps: 2 followed by 0 gives three slots, with slot 1
    // left null.
    if (s.index >= stations.size()) stations.resize(s.index + 1, nullptr);
    stations[s.index] = &s;
  }
  return stations;
}

// Both a number past the end and a null slot throw here, so callers can use the reference without
// a check.
CStation& Numbered(const std::vector<CStation*>& stations, std::size_t number) {
  if (number >= stations.size() || stations[number] == nullptr)
    throw std::logic_error("adjustment result: a station the network does not hold");
  return *stations[number];
}

// Marks the unused copies of ObservationList `list`, every other copy used.
void MarkUnused(const std::vector<CStation*>& stations, ObservationList CStation::*list,
                const std::vector<UnusedCopy>& unused) {
  // Clearing the whole list first keeps marks of a previously applied result from surviving; the
  // null test skips gaps in the numbering.
  for (CStation* s : stations)
    if (s)
      for (CObservation& o : (*s).*list) o.reverseUsed = false;
  for (const UnusedCopy& copy : unused) {
    CStation& station = Numbered(stations, copy.station);
    // An unknown station number throws, but a pair without an observation in this list is passed
    // over.
    if (CObservation* o = (station.*list).Find(&Numbered(stations, copy.target))) o->reverseUsed = true;
  }
}

}  // namespace

void ApplyResult(CNetwork& network, const PlanarResult& result) {
  const std::vector<CStation*> stations = ByNumber(network);
  MarkUnused(stations, &CStation::directions, result.unusedDistances);
  // Stations absent from the result keep the values they had.
  for (const PlanarEstimate& p : result.points) {
    CStation& s = Numbered(stations, p.station);
    s.coord.SetXY(p.x, p.y);
    s.mp = p.mp;
    s.ellipseE = p.ellipseE;
    s.ellipseF = p.ellipseF;
    s.ellipseAzimuth = p.ellipseAzimuth;
  }
  network.planarSummary = result.summary;
}

// Works on the levelling list and summary only, so the marks and summary of a planar result
// applied before stay in place.
void ApplyResult(CNetwork& network, const LevellingResult& result) {
  const std::vector<CStation*> stations = ByNumber(network);
  MarkUnused(stations, &CStation::levellings, result.unusedLines);
  for (const HeightEstimate& p : result.heights) {
    CStation& s = Numbered(stations, p.station);
    s.coord.h = p.h;
    s.mh = p.mh;
  }
  network.levellingSummary = result.summary;
}

}  // namespace varo
