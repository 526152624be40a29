// SPDX-License-Identifier: Apache-2.0
#pragma once
// Error ellipses at a stated confidence: a point's (or a side's relative)
// true error lies inside its standard ellipse scaled by k = √χ²₂(p) with
// probability p, the two coordinates' errors being normal with the
// ellipse's covariance (σ0 taken as known). k(95 %) = 2.4477.

namespace varo {

// k for probability level in (0, 1); NaN outside.
double EllipseConfidenceScale(double level);

}  // namespace varo
