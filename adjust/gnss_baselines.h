// SPDX-License-Identifier: Apache-2.0
#pragma once
// GNSS baselines as the GNSS system adjusts them: each vector ΔX, ΔY, ΔZ
// with its full covariance (core/baseline.h), decorrelated by the Cholesky
// factor of its covariance into three rows of unit weight.
#include <memory>

#include "adjust/gnss_kind.h"

namespace varo {

// The checks of the three correlated components: the redundancy number
// r = (Q_vv P)_ii, the w-test of an error in that component alone,
// w = (P v)_i / (σ0 √(P Q_vv P)_ii), and its minimal detectable bias
// δ0 σ0 / √(P Q_vv P)_ii (Baarda's test for correlated observations).
inline constexpr CheckedKind kBaselineXCheck{TextId::kKindBaselineX, "mm"};
inline constexpr CheckedKind kBaselineYCheck{TextId::kKindBaselineY, "mm"};
inline constexpr CheckedKind kBaselineZCheck{TextId::kKindBaselineZ, "mm"};

std::unique_ptr<GnssKind> MakeGnssBaselines(const CNetwork& network);

}  // namespace varo
