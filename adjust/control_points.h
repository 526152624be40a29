// SPDX-License-Identifier: Apache-2.0
#pragma once
// Control points held by their standard errors: the given X and Y of each
// enter as observations of the point's own coordinates, weighted by their
// standard errors, so that they get residuals and checks like the other
// observations and a control point that does not fit the network is named.
#include <memory>
#include <vector>

#include "adjust/planar_kind.h"
#include "core/datum.h"

namespace varo {

std::unique_ptr<PlanarKind> MakeControlPoints(const CNetwork& network, const std::vector<WeightedPoint>& weighted);

}  // namespace varo
