// SPDX-License-Identifier: Apache-2.0
#pragma once
// Precision of one adjusted planar point from the unit-weight standard error
// and the point's 2 × 2 block of the cofactor matrix.

namespace varo {

struct PointPrecision {
  double mpMetres = 0.0;     // point standard error MP
  double semiMajorCm = 0.0;  // E of the standard error ellipse
  double semiMinorCm = 0.0;  // F
  double azimuth = 0.0;      // of the major axis, radians in (−π/2, π/2]
};

// m0 in arc seconds (one direction of unit weight); qxx, qyy, qxy cofactors
// of the X and Y corrections in centimetres. (100·MP)² = E² + F².
// The azimuth is the principal value arctan(Qxy / (λ1 − Qyy)); when Qxy = 0
// the major axis lies along X (0) or along Y (π/2), and a circle gets 0.
PointPrecision ComputePointPrecision(double m0Seconds, double qxx, double qyy, double qxy);

}  // namespace varo
