// SPDX-License-Identifier: Apache-2.0
#include "adjust/confidence.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <limits>

namespace varo {

double EllipseConfidenceScale(double level) {
  if (!(level > 0.0 && level < 1.0)) return std::numeric_limits<double>::quiet_NaN();
  return std::sqrt(boost::math::quantile(boost::math::chi_squared(2), level));
}

}  // namespace varo
