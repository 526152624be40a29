// SPDX-License-Identifier: Apache-2.0
#pragma once
// One kind of observation of the combined 3D adjustment, as the spatial
// system sees it: the unknowns its rows at a point join, the rows at the
// current coordinates and heights, and the checks after the solution. The
// system visits every kind at each point in turn, like the planar kinds.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "adjust/observation_rows.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "sparse/sparse_normals.h"

namespace varo {

class SpatialSystem;

class SpatialKind {
 public:
  virtual ~SpatialKind() = default;

  // Once, after the system numbered its points: what of the network the
  // kind reads for them.
  virtual void Prepare(const SpatialSystem&) {}
  // Whether its rows at point k form a set with an orientation unknown.
  virtual bool HasSetAt(const SpatialSystem&, int) const { return false; }
  // Couples in the sparse pattern the nodes its rows at point k join.
  virtual void CoupleAt(const SpatialSystem& system, int k, SparsePatternBuilder& pattern) const = 0;
  virtual void AddAt(const SpatialSystem& system, int k, ObservationRows& rows) const = 0;
  // After the solution: the checks of its observations at point k, each
  // with its place among the point's (the sights' numbers for the lists').
  virtual void CheckAt(const SpatialSystem& system, int k, std::vector<PlacedCheck>& checks) const = 0;
};

using SpatialKindMaker = std::function<std::unique_ptr<SpatialKind>(const CNetwork&)>;

// The lists' direction sets and horizontal distances, then the typed zenith
// angles and slope distances.
std::vector<SpatialKindMaker> DefaultSpatialKinds();

// A zenith angle or slope distance whose value and heights a survey can
// have (adjust/spatial_pointings.cpp says which); the others give no row.
bool IsUsablePointing(const Observation& observation);

std::unique_ptr<SpatialKind> MakeSpatialDirections(const CNetwork& network);
std::unique_ptr<SpatialKind> MakeSpatialDistances(const CNetwork& network);
std::unique_ptr<SpatialKind> MakeZenithAngles(const CNetwork& network);
std::unique_ptr<SpatialKind> MakeSlopeDistances(const CNetwork& network);

}  // namespace varo
