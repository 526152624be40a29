// SPDX-License-Identifier: Apache-2.0
#include "sample_network.h"

namespace varo::test {

CStation& AddLocated(CNetwork& network, const std::string& name, double x, double y, bool known) {
  CStation& s = *network.GetPlanarStation(name, known);
  s.coord.SetXY(x, y);
  s.approxX = x;
  s.approxY = y;
  s.hasApproxXY = true;
  return s;
}

void BuildSampleNetwork(CNetwork& network) {
  network.title = "示例网";
  CStation& k1 = AddLocated(network, "K1", 1000.0, 1000.0, true);
  CStation& k2 = AddLocated(network, "K2", 1000.0, 1300.0, true);
  CStation& p1 = AddLocated(network, "P1", 1200.0123, 1150.9876, false);
  CStation& p2 = AddLocated(network, "导2", 1100.5, 1400.25, false);
  p1.approxX = 1200.01;
  p1.approxY = 1150.99;

  k1.coord.h = 50.0;
  k2.coord.h = 52.5;
  p1.coord.h = 55.1234;
  p2.coord.h = 49.875;
  k1.isKnownH = k2.isKnownH = true;
  for (CStation* s : {&k1, &k2, &p1, &p2}) s->hasApproxH = true;

  p1.mp = 0.0123;
  p1.mh = 0.0045;
  p1.ellipseE = 0.012;
  p1.ellipseF = 0.006;
  p1.ellipseAzimuth = 0.5235987755982988;  // 30°
  p2.mp = 0.0081;
  p2.mh = 0.0062;
  p2.ellipseE = 0.008;
  p2.ellipseF = 0.005;
  p2.ellipseAzimuth = -0.3;

  k1.SetPlanarObservation(0.0, 0.1, &k2);
  k1.SetPlanarObservation(250.6052, 0.9, &p1);
  k2.SetPlanarObservation(0.0, 0.2, &k1);
  k2.SetPlanarObservation(249.4178, 1.7, &p1);
  k2.SetPlanarObservation(141.9551, 2.5, &p2);
  p1.SetPlanarObservation(0.0, 0.3, &p2);

  k1.SetLevellingObservation(1.5, 5.12, &p1);
  p1.SetLevellingObservation(2.0, -2.62, &k2);
  k2.SetLevellingObservation(1.1, 0.0, &p2);
  k2.levellings.Find(&p2)->reverseUsed = true;  // used from the other end: not listed
}

}  // namespace varo::test
