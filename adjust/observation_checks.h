// SPDX-License-Identifier: Apache-2.0
#pragma once
// What an adjustment tells about each of its observations once it is
// solved: the residual, how well the other observations control it
// (redundancy number), the w-test of data snooping, the smallest error the
// test would find (minimal detectable bias) and what such an error would do
// to the coordinates; and the global test of the whole adjustment.
#include <vector>

#include "core/quality.h"
#include "core/settings.h"

namespace varo {

// Below this redundancy number the other observations do not control the
// observation: its residual stays near zero whatever error it holds, and
// no test of it means anything.
inline constexpr double kUncontrolledRedundancy = 1e-6;

// The global test for [pvv]/σ0² with r degrees of freedom.
GlobalTest MakeGlobalTest(double statistic, int redundancy);

// The critical value of the w-test and the non-centrality of the minimal
// detectable bias for the settings' significance level and power, each
// taken to the two decimals the tables of the field print: α0 = 0.1 % and
// a power of 80 % give 3.29 and 4.13.
TestThresholds ThresholdsOf(const Settings& settings);

// From residual, weight and cofactor of each observation, with the
// a-priori σ0 and m0: redundancy numbers, w, studentized residuals, MDB
// and the shift under it, the flags against the settings' thresholds, Σr
// and the global test.
void CompleteChecks(ObservationChecks& checks, const Settings& settings);

// The variance factor of each kind of observation (VarianceComponent), from
// the residuals, a-priori standard errors and redundancy numbers of checks
// that CompleteChecks has filled in.
std::vector<VarianceComponent> EstimateVarianceComponents(const std::vector<ObservationCheck>& observations);

}  // namespace varo
