// SPDX-License-Identifier: Apache-2.0
#pragma once
// One kind of observation of a GNSS network, as the GNSS system sees it:
// the rows its observations give at the current coordinates, the unknowns
// each row joins, and the checks of its observations after the solution,
// visited station by station like the planar and levelling kinds.
#include <functional>
#include <memory>
#include <vector>

#include "adjust/observation_rows.h"
#include "core/gnss_result.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "sparse/sparse_normals.h"

namespace varo {

class GnssSystem;

class GnssKind {
 public:
  virtual ~GnssKind() = default;

  // Couples in the sparse pattern (one node of three columns per point
  // with unknowns) the nodes its rows at point k join.
  virtual void CoupleAt(const GnssSystem& system, int k, SparsePatternBuilder& pattern) const = 0;
  // Its rows at point k, decorrelated: each of weight 1 against the unit
  // weight of the a-priori covariance.
  virtual void AddAt(const GnssSystem& system, int k, ObservationRows& rows) = 0;
  // After the solution: the checks of the components of its observations
  // at point k, and of each observation as a whole.
  virtual void CheckAt(const GnssSystem& system, int k, std::vector<ObservationCheck>& components,
                       std::vector<GnssVectorCheck>& vectors) const = 0;
};

using GnssKindMaker = std::function<std::unique_ptr<GnssKind>(const CNetwork&)>;

// GNSS baselines with their covariance, and the given coordinates of
// weighted control points.
std::vector<GnssKindMaker> DefaultGnssKinds();

}  // namespace varo
