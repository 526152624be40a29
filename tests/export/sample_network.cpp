// SPDX-License-Identifier: Apache-2.0
#include "sample_network.h"

namespace varo::test {

// Builds small networks and, beside them, adjustment results written by hand. Planar and Levelling
// create their result on first use, so a track that nothing was put into stays null when View
// passes it on. Results record a station's index at the time of the call, so add the stations
// first.
PlanarResult& HandResults::Planar() {
  if (!planar) planar = std::make_shared<PlanarResult>();
  return *planar;
}

LevellingResult& HandResults::Levelling() {
  if (!levelling) levelling = std::make_shared<LevellingResult>();
  return *levelling;
}

// Lengths are in metres and the azimuth in radians. A second call for the same station appends
// another entry instead of replacing the first. Use the returned reference before the next call,
// since push_back may move the elements.
PlanarEstimate& HandResults::Estimate(const CStation& station, double x, double y, double mp, double ellipseE,
                                      double ellipseF, double ellipseAzimuth) {
  PlanarResult& result = Planar();
  result.summary.adjusted = true;
  result.points.push_back({.station = station.index,
                           .name = station.name,
                           .x = x,
                           .y = y,
                           .mp = mp,
                           .ellipseE = ellipseE,
                           .ellipseF = ellipseF,
                           .ellipseAzimuth = ellipseAzimuth});
  return result.points.back();
}

HeightEstimate& HandResults::Height(const CStation& station, double h, double mh) {
  LevellingResult& result = Levelling();
  result.summary.adjusted = true;
  result.heights.push_back({.station = station.index, .name = station.name, .h = h, .mh = mh});
  return result.heights.back();
}

// The pair is directed: marking Q to P leaves P to Q listed. Unlike Estimate, this does not set
// the adjusted flag.
void HandResults::UnusedDistance(const CStation& station, const CStation& target) {
  Planar().unusedDistances.push_back({station.index, target.index});
}

void HandResults::UnusedLine(const CStation& station, const CStation& target) {
  Levelling().unusedLines.push_back({station.index, target.index});
}

// Approximate and current coordinates start equal, so a correction appears only once an estimate
// differs from them. Callers keep the returned reference while adding more stations.
CStation& AddLocated(CNetwork& network, const std::string& name, double x, double y, bool known) {
  CStation& s = *network.GetPlanarStation(name, known);
  s.coord.SetXY(x, y);
  s.approxX = x;
  s.approxY = y;
  s.hasApproxXY = true;
  return s;
}

HandResults BuildSampleSurvey(CNetwork& network) {
  network.title = "示例网";
  CStation& k1 = AddLocated(network, "K1", 1000.0, 1000.0, true);
  CStation& k2 = AddLocated(network, "K2", 1000.0, 1300.0, true);
  CStation& p1 = AddLocated(network, "P1", 1200.01, 1150.99, false);
  CStation& p2 = AddLocated(network, "导2", 1100.5, 1400.25, false);

  k1.coord.h = 50.0;
  k2.coord.h = 52.5;
  p1.coord.h = 55.12;
  p2.coord.h = 49.88;
  k1.isKnownH = k2.isKnownH = true;
  for (CStation* s : {&k1, &k2, &p1, &p2}) s->hasApproxH = true;

  // A distance of 0 stands for a direction alone.
  k1.SetPlanarObservation(0.0, 0.1, &k2);
  k1.SetPlanarObservation(250.6052, 0.9, &p1);
  k2.SetPlanarObservation(0.0, 0.2, &k1);
  k2.SetPlanarObservation(249.4178, 1.7, &p1);
  k2.SetPlanarObservation(141.9551, 2.5, &p2);
  p1.SetPlanarObservation(0.0, 0.3, &p2);

  // The height estimates below give 55.1234 − 50 = 5.1234 m, a correction of 0.34 cm; the next
  // line gets −0.34 cm.
  k1.SetLevellingObservation(1.5, 5.12, &p1);
  p1.SetLevellingObservation(2.0, -2.62, &k2);
  k2.SetLevellingObservation(1.1, 0.0, &p2);

  HandResults results;
  results.Estimate(p1, 1200.0123, 1150.9876, 0.0123, 0.012, 0.006, 0.5235987755982988);  // 30°
  // The negative azimuth makes the report add half a turn: −0.3 rad is −17.19°, printed as
  // 162°48'41".
  results.Estimate(p2, 1100.5, 1400.25, 0.0081, 0.008, 0.005, -0.3);
  results.Height(p1, 55.1234, 0.0045);
  results.Height(p2, 49.875, 0.0062);
  results.UnusedLine(k2, p2);  // used from the other end: not listed
  return results;
}

AdjustedNetwork BuildSampleNetwork(CNetwork& network) { return BuildSampleSurvey(network).View(network); }

}  // namespace varo::test
