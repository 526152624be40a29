// SPDX-License-Identifier: Apache-2.0
#include "adjust/point_precision.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"

namespace varo {

namespace {
constexpr double kMetresPerCentimetre = 0.01;
}  // namespace

PointPrecision ComputePointPrecision(double m0Seconds, double qxx, double qyy, double qxy) {
  PointPrecision result;
  result.mpMetres = m0Seconds * std::sqrt(qxx + qyy) * kMetresPerCentimetre;
  const double k = std::sqrt((qxx - qyy) * (qxx - qyy) + 4 * qxy * qxy);
  const double lambda1 = (qxx + qyy + k) * 0.5;
  // The smaller eigenvalue by subtraction loses every digit when the point
  // is nearly fixed in one direction and can come out below zero; the
  // product of both is the determinant. Rounding can leave that a trace
  // below zero, which means a minor axis of 0.
  const double determinant = qxx * qyy - qxy * qxy;
  const double lambda2 = lambda1 > 0 ? std::max(determinant, 0.0) / lambda1 : 0.0;
  if (qxy == 0 && !(qxx > qyy) && !std::isnan(qxx) && !std::isnan(qyy)) {
    // 0/0 in the quotient below: the axes are the coordinate axes.
    result.azimuth = qxx < qyy ? kHalfPi : 0.0;
  } else {
    result.azimuth = std::atan2(qxy / (lambda1 - qyy), 1.0);
  }
  result.semiMajorCm = m0Seconds * std::sqrt(lambda1);
  result.semiMinorCm = m0Seconds * std::sqrt(lambda2);
  return result;
}

}  // namespace varo
