// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small networks built through the model, shared by the export tests, with
// results made beside them as an adjustment would make them.
#include <memory>
#include <string>

#include "core/adjusted_network.h"
#include "core/adjustment_result.h"
#include "core/network.h"

namespace varo::test {

// Results written by hand for a network built by hand: each track's result
// exists once something is put into it.
struct HandResults {
  std::shared_ptr<PlanarResult> planar;
  std::shared_ptr<LevellingResult> levelling;

  // The estimate of station, at (x, y), with MP and the ellipse.
  PlanarEstimate& Estimate(const CStation& station, double x, double y, double mp = 0.0, double ellipseE = 0.0,
                           double ellipseF = 0.0, double ellipseAzimuth = 0.0);
  HeightEstimate& Height(const CStation& station, double h, double mh = 0.0);
  void UnusedDistance(const CStation& station, const CStation& target);
  void UnusedLine(const CStation& station, const CStation& target);
  // The network with these results; they are not changed afterwards.
  AdjustedNetwork View(const CNetwork& network) const { return AdjustedNetwork(network, planar, levelling); }

 private:
  PlanarResult& Planar();
  LevellingResult& Levelling();
};

// Two control points K1, K2 and two new points P1, 导2, adjusted in plane and
// height: a control side K1–K2 observed by direction only, three distances,
// two levelled lines and one levelled line without a height difference. The
// network holds the given and approximate values; the view returned shows
// it with the results of both adjustments.
AdjustedNetwork BuildSampleNetwork(CNetwork& network);
// The same network, and its results for a test to change before it views them.
HandResults BuildSampleSurvey(CNetwork& network);

// A located station with the given coordinates (metres).
CStation& AddLocated(CNetwork& network, const std::string& name, double x, double y, bool known);

}  // namespace varo::test
