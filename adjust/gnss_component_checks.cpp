// SPDX-License-Identifier: Apache-2.0
#include "adjust/gnss_component_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "adjust/observation_checks.h"
#include "core/baseline.h"

namespace varo::gnss_checks {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMillimetresPerMetre = 1000.0;
}  // namespace

Matrix3 Product(const Matrix3& a, const Matrix3& b) {
  Matrix3 p{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) p[i][j] += a[i][k] * b[k][j];
  return p;
}

Matrix3 Difference(const Matrix3& a, const Matrix3& b) {
  Matrix3 d{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d[i][j] = a[i][j] - b[i][j];
  return d;
}

std::optional<Matrix3> InverseOf(const Matrix3& m) {
  const std::optional<LowerTriangle3> l = CholeskyFactor({m[0][0], m[1][0], m[1][1], m[2][0], m[2][1], m[2][2]});
  if (!l) return std::nullopt;
  // L⁻¹ by forward substitution, then (L⁻¹)ᵀ L⁻¹.
  Matrix3 li{};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      double sum = r == c ? 1.0 : 0.0;
      for (int k = 0; k < r; ++k) sum -= ElementOf(*l, r, k) * li[k][c];
      li[r][c] = sum / ElementOf(*l, r, r);
    }
  }
  Matrix3 inverse{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) inverse[i][j] += li[k][i] * li[k][j];
  return inverse;
}

double AddComponentChecks(const Observed& o, const Settings& settings, double m0,
                          std::vector<ObservationCheck>& checks) {
  const TestThresholds thresholds = ThresholdsOf(settings);
  const Matrix3 p = *InverseOf(o.covariance);
  const Matrix3 qvvP = Product(o.residualCofactor, p);
  const Matrix3 pQvvP = Product(p, qvvP);
  std::vector<Matrix3> moved;
  for (const Matrix3& shift : o.shifts) moved.push_back(Product(shift, p));
  double redundancy = 0.0;
  for (int i = 0; i < 3; ++i) {
    ObservationCheck check;
    check.station = o.station;
    check.target = o.target;
    check.kind = o.kinds[i];
    check.observation = o.observation;
    check.residual = o.residual[i] * kMillimetresPerMetre;
    check.standardError = std::sqrt(o.covariance[i][i]) * kMillimetresPerMetre;
    check.weight = p[i][i];
    check.cofactor = o.residualCofactor[i][i];
    check.redundancy = qvvP[i][i];
    redundancy += check.redundancy;
    for (const Matrix3& m : moved)
      check.shiftPerBias = std::max(check.shiftPerBias, std::hypot(m[0][i], m[1][i], m[2][i]));
    check.uncontrolled = !(check.redundancy >= kUncontrolledRedundancy) || !(pQvvP[i][i] > 0);
    if (check.uncontrolled) {
      check.w = check.studentized = check.mdb = check.mdbShiftMm = kNaN;
    } else {
      double pv = 0.0;
      for (int j = 0; j < 3; ++j) pv += p[i][j] * o.residual[j];
      const double sigma = std::sqrt(pQvvP[i][i]);
      check.w = pv / sigma;
      check.studentized = check.w / m0;
      check.mdb = thresholds.nonCentrality / sigma * kMillimetresPerMetre;
      check.mdbShiftMm = check.shiftPerBias * check.mdb;
      check.flagged = std::fabs(check.w) > thresholds.criticalValue;
    }
    checks.push_back(std::move(check));
  }
  return redundancy;
}

}  // namespace varo::gnss_checks
