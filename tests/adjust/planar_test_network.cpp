// SPDX-License-Identifier: Apache-2.0
#include "planar_test_network.h"

#include <cmath>

#include "adjust/approx_coordinates.h"
#include "core/angles.h"

namespace varo::test {

// Builds a planar network together with its truth: Known and Unknown put a station into network
// and its true coordinates into truth_, and the observing methods compute readings, distances and
// azimuths from that truth. Both stations of a line must therefore be added before it is observed.
// Approximate comes after the observations and prepares the network for an adjustment.
PlanarTestNetwork::PlanarTestNetwork() {
  network.sigmaDirection = 1.0;  // ″
  network.sigmaDistConst = 2.0;  // mm
  network.sigmaDistPpm = 2.0;    // mm/km
}

CStation& PlanarTestNetwork::Known(const std::string& name, double x, double y) {
  CStation& s = *network.GetPlanarStation(name, true);
  s.given.SetXY(x, y);
  s.coord.SetXY(x, y);
  truth_[name] = {x, y, 0.0};
  return s;
}

CStation& PlanarTestNetwork::Unknown(const std::string& name, double x, double y) {
  CStation& s = *network.GetPlanarStation(name, false);
  // The coordinates go into truth_ alone, not into the station, so a test can compare what the
  // adjustment finds with them.
  truth_[name] = {x, y, 0.0};
  return s;
}

double PlanarTestNetwork::TrueAzimuth(const std::string& from, const std::string& to) const {
  // at() throws std::out_of_range for a name that neither Known nor Unknown has added.
  const CCoordinate& a = truth_.at(from);
  const CCoordinate& b = truth_.at(to);
  return Azimuth(a.x, a.y, b.x, b.y);
}

double PlanarTestNetwork::TrueDistance(const std::string& from, const std::string& to) const {
  const CCoordinate& a = truth_.at(from);
  const CCoordinate& b = truth_.at(to);
  return std::hypot(b.x - a.x, b.y - a.y);
}

void PlanarTestNetwork::Observe(const std::string& from, const std::string& to, double orientation,
                                bool withDistance, double directionNoiseSeconds, double distanceNoiseMetres) {
  double reading = TrueAzimuth(from, to) - orientation + directionNoiseSeconds / kSecondsPerRadian;
  reading = std::fmod(reading, kTwoPi);
  // fmod keeps the sign of its first argument: azimuth 0.5 with orientation 2.0 gives -1.5, which
  // becomes about 4.783.
  if (reading < 0) reading += kTwoPi;
  // Without a distance the node stores 0.0, and distanceNoiseMetres has no effect.
  const double distance = withDistance ? TrueDistance(from, to) + distanceNoiseMetres : 0.0;
  // Appends a new node: the values are taken as they are.
  network.FindStation(from)->directions.Append({distance, reading, network.FindStation(to), -1.0});
}

void PlanarTestNetwork::ObserveDistance(const std::string& from, const std::string& to) {
  network.FindStation(from)->SetPlanarDistance(TrueDistance(from, to), network.FindStation(to));
}

void PlanarTestNetwork::ObserveAzimuth(const std::string& from, const std::string& to) {
  // The line from → to must already have been observed, because the azimuth is set on its existing
  // node.
  CObservation* node = Station(from).FindPlanarObservation(&Station(to));
  node->azimuth = TrueAzimuth(from, to);
  node->hasAzimuth = true;
  network.hasKnownAzimuth = true;
}

void PlanarTestNetwork::Approximate(MessageSink& messages) {
  ComputeApproxCoordinates(network);
  TransformToKnownFrame(network, messages);
  RestoreKnownCoordinates(network);
}

}  // namespace varo::test
