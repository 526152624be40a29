// SPDX-License-Identifier: Apache-2.0
#include "core/baseline.h"

#include <cmath>

namespace varo {

namespace {
// A pivot that keeps less than this share of its diagonal element is lost
// to rounding: the covariance is singular in the digits it was given with.
constexpr double kRelativePivotFloor = 1e-12;
}  // namespace

std::optional<LowerTriangle3> CholeskyFactor(const LowerTriangle3& a) {
  for (const double value : a)
    if (!std::isfinite(value)) return std::nullopt;
  LowerTriangle3 l{};
  auto at = [](int i, int j) { return static_cast<std::size_t>(i * (i + 1) / 2 + j); };
  for (int j = 0; j < 3; ++j) {
    double pivot = a[at(j, j)];
    for (int k = 0; k < j; ++k) pivot -= l[at(j, k)] * l[at(j, k)];
    if (!(a[at(j, j)] > 0) || !(pivot > kRelativePivotFloor * a[at(j, j)])) return std::nullopt;
    l[at(j, j)] = std::sqrt(pivot);
    for (int i = j + 1; i < 3; ++i) {
      double sum = a[at(i, j)];
      for (int k = 0; k < j; ++k) sum -= l[at(i, k)] * l[at(j, k)];
      l[at(i, j)] = sum / l[at(j, j)];
    }
  }
  return l;
}

}  // namespace varo
