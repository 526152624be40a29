// SPDX-License-Identifier: Apache-2.0
#include "adjust/observation_checks.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstddef>
#include <limits>

namespace varo {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Of the global test: two-sided at 95 %.
constexpr double kGlobalTestTail = 0.025;
}  // namespace

// A statistic below the lower bound fails just as one above the upper does. Without redundancy
// there is no chi-squared distribution to compare with, so the test is returned as constructed.
GlobalTest MakeGlobalTest(double statistic, int redundancy) {
  GlobalTest test;
  if (redundancy <= 0 || !std::isfinite(statistic)) return test;
  const boost::math::chi_squared chi2(redundancy);
  test.applicable = true;
  test.statistic = statistic;
  test.lower = boost::math::quantile(chi2, kGlobalTestTail);
  test.upper = boost::math::quantile(chi2, 1.0 - kGlobalTestTail);
  test.passed = test.lower <= statistic && statistic <= test.upper;
  return test;
}

TestThresholds ThresholdsOf(const Settings& settings) {
  const boost::math::normal standard;
  const double critical = boost::math::quantile(standard, 1.0 - settings.significance / 2.0);
  // The shift is added to the unrounded critical value: 3.2905 + 0.8416 = 4.1321 gives 4.13.
  const double shift = boost::math::quantile(standard, settings.power);
  auto printed = [](double value) { return std::round(value * 100.0) / 100.0; };
  return {printed(critical), printed(critical + shift)};
}

std::vector<VarianceComponent> EstimateVarianceComponents(const std::vector<ObservationCheck>& observations) {
  std::vector<VarianceComponent> components;
  std::vector<double> squares;  // Σ(v/σ)² per component
  for (const ObservationCheck& c : observations) {
    auto group = std::find_if(components.begin(), components.end(),
                              [&](const VarianceComponent& v) { return v.kind == c.kind; });
    if (group == components.end()) {
      components.push_back({.kind = c.kind});
      squares.push_back(0.0);
      group = components.end() - 1;
    }
    const auto at = static_cast<std::size_t>(group - components.begin());
    ++group->observations;
    group->redundancy += c.redundancy;
    const double normalised = c.residual / c.standardError;
    squares[at] += normalised * normalised;
  }
  for (std::size_t g = 0; g < components.size(); ++g)
    components[g].factor =
        components[g].redundancy > kUncontrolledRedundancy ? squares[g] / components[g].redundancy : kNaN;
  return components;
}

void CompleteChecks(ObservationChecks& checks, const Settings& settings) {
  checks.thresholds = ThresholdsOf(settings);
  const TestThresholds& limits = checks.thresholds;
  checks.redundancySum = 0.0;
  for (ObservationCheck& c : checks.observations) {
    c.redundancy = c.cofactor * c.weight;
    checks.redundancySum += c.redundancy;
    c.uncontrolled = !(c.redundancy >= kUncontrolledRedundancy);
    c.flaggedByM0 = false;
    if (c.uncontrolled) {
      c.w = c.studentized = c.mdb = c.mdbShiftMm = kNaN;
      c.flagged = false;
      continue;
    }
    const double sigmaV = std::sqrt(c.cofactor);
    c.w = c.residual / (checks.sigma0 * sigmaV);
    c.studentized = c.residual / (checks.m0 * sigmaV);
    // ∇ = δ0 σ0 / (p √q_vv): the error the w-test finds with the power
    // chosen, δ0 standard deviations of its residual.
    c.mdb = limits.nonCentrality * checks.sigma0 / (c.weight * sigmaV);
    c.mdbShiftMm = c.shiftPerBias * c.mdb;
    c.flagged = std::fabs(c.w) > limits.criticalValue;
  }
  const double ratio = checks.m0 / checks.sigma0;
  checks.global = MakeGlobalTest(checks.redundancy * ratio * ratio, checks.redundancy);
  checks.components = EstimateVarianceComponents(checks.observations);
  // Observations better than the a-priori σ0 says shrink every w: then the
  // studentized residual, scaled by m0, is tested too, against the same
  // critical value (the normal one, which is above the τ distribution's, so
  // no more is flagged than that test would flag).
  if (!settings.studentizedWhereM0TooSmall || !checks.global.TooSmall()) return;
  for (ObservationCheck& c : checks.observations) {
    if (c.uncontrolled || c.flagged || !(std::fabs(c.studentized) > limits.criticalValue)) continue;
    c.flagged = c.flaggedByM0 = true;
  }
}

}  // namespace varo
