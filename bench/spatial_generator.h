// SPDX-License-Identifier: Apache-2.0
#pragma once
// Synthetic total-station networks for the 3D adjustment: a generated
// planar network (bench/network_generator.h) on terrain of hills and
// valleys, every pointing with a direction also giving a zenith angle, and
// each line's slope distance measured from the end that did not measure
// its horizontal one, with the instrument height of each set-up and the
// reflector height of each pointing. The observations are computed on a
// sphere with the refraction of each line (the true k scattered round the
// one the adjustment assumes), by the spherical chord, not by the
// adjustment's model; then noise of the a-priori precision. Known points
// (those of the planar network) have known heights.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/network_generator.h"
#include "core/network.h"

namespace varo::bench {

struct SpatialNetworkSpec {
  PlanarNetworkSpec planar;
  double sigmaZenithSeconds = 2.0;
  double assumedRefraction = 0.13;  // the k the adjustment is given
  double refractionSpread = 0.02;   // σ of each line's true k round it
  double meanHeightMetres = 400.0;
  double reliefMetres = 60.0;  // amplitude of the hills
};

struct TrueSpatialPoint {
  std::string name;
  double x = 0.0;  // north, m
  double y = 0.0;  // east, m
  double h = 0.0;  // m
};

struct GeneratedSpatialNetwork {
  CNetwork network;                     // read, not yet approximated
  std::vector<TrueSpatialPoint> truth;  // every point, in the generator's order
};

GeneratedSpatialNetwork GenerateSpatialNetwork(const SpatialNetworkSpec& spec);

// The same with the approximate coordinates the planar step computes (in
// the known points' frame, the known points restored), where the 3D
// adjustment and the planar one start from.
GeneratedSpatialNetwork GenerateApproximatedSpatialNetwork(const SpatialNetworkSpec& spec);

}  // namespace varo::bench
