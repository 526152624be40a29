// SPDX-License-Identifier: Apache-2.0
#pragma once
// Planar networks for the adjustment tests, made from true coordinates: the
// readings of a set are the true azimuths minus the set's orientation, the
// distances the true lengths, each with optional noise.
#include <map>
#include <string>

#include "core/message_sink.h"
#include "core/network.h"
#include "support/noise.h"

namespace varo::test {

class PlanarTestNetwork {
 public:
  PlanarTestNetwork();

  CNetwork network;

  // A known station as the reader leaves it: given and working coordinates
  // set, counted in knownXYCount.
  CStation& Known(const std::string& name, double x, double y);
  // A station whose coordinates the adjustment has to find.
  CStation& Unknown(const std::string& name, double x, double y);
  // One direction (and distance) from one station to another, in the set
  // of from, oriented by orientation (radians): reading = true azimuth −
  // orientation, reduced to [0, 2π), plus noise in arc seconds.
  void Observe(const std::string& from, const std::string& to, double orientation, bool withDistance = true,
               double directionNoiseSeconds = 0.0, double distanceNoiseMetres = 0.0);
  // A distance alone, without a direction, as a distance line leaves it.
  void ObserveDistance(const std::string& from, const std::string& to);
  // A known azimuth of the line from → to, with its distance.
  void ObserveAzimuth(const std::string& from, const std::string& to);

  CStation& Station(const std::string& name) { return *network.FindStation(name); }
  double TrueX(const std::string& name) const { return truth_.at(name).x; }
  double TrueY(const std::string& name) const { return truth_.at(name).y; }
  double TrueAzimuth(const std::string& from, const std::string& to) const;
  double TrueDistance(const std::string& from, const std::string& to) const;

  // The approximation steps as the workflow runs them.
  void Approximate(MessageSink& messages);

 private:
  std::map<std::string, CCoordinate> truth_;
};

}  // namespace varo::test
