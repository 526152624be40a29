// SPDX-License-Identifier: Apache-2.0
#pragma once
// The given coordinates of weighted control points as observations of the
// GNSS system: each point's X, Y, Z observed with the covariance of its
// standard errors north, east and up (GnssSystem::ControlCovariance),
// decorrelated into three rows of unit weight, and checked like the
// components of a baseline.
#include <memory>

#include "adjust/gnss_kind.h"

namespace varo {

inline constexpr CheckedKind kControlXCheck{TextId::kKindGnssControlX, "mm"};
inline constexpr CheckedKind kControlYCheck{TextId::kKindGnssControlY, "mm"};
inline constexpr CheckedKind kControlZCheck{TextId::kKindGnssControlZ, "mm"};

std::unique_ptr<GnssKind> MakeGnssControlPoints(const CNetwork& network);

}  // namespace varo
