// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pointings of a total station as typed observations of the survey:
// the zenith angle and the slope distance read from a station to a target,
// each with the instrument height at the station and the target (reflector)
// height at the target (Observation::instrumentHeight, ::targetHeight, m).
// The horizontal reading of the same pointing stays in the station's
// direction list.
#include <string_view>

#include "core/observation.h"

namespace varo {

// values[0]: the zenith angle, radians from the zenith (0 < z < π), face
// left, reduced for the index error. covariance[0]: its variance (rad²),
// or 0 to be weighted by the survey's a-priori zenith precision.
inline constexpr std::string_view kZenithAngleKind = "zenith-angle";
// values[0]: the slope distance from the instrument's axis to the
// reflector, metres. covariance[0]: its variance (m²), or 0 to be weighted
// by the survey's distance precision (constant + ppm).
inline constexpr std::string_view kSlopeDistanceKind = "slope-distance";

// The radius of the earth the reductions use for curvature and refraction:
// the mean radius (2a + b)/3 of the GRS 80 / CGCS2000 ellipsoid, metres.
inline constexpr double kMeanEarthRadius = 6371008.7714;

// The grades of trigonometric levelling by a total station (电磁波测距三角
// 高程测量), whose tolerances the reduction and the misclosures apply.
enum class TrigLevellingGrade { kFourth, kFifth };
inline constexpr TrigLevellingGrade kDefaultTrigLevellingGrade = TrigLevellingGrade::kFourth;

}  // namespace varo
