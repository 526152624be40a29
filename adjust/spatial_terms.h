// SPDX-License-Identifier: Apache-2.0
#pragma once
// The observation equations of a total station's pointing in the local
// frame of the 3D adjustment, with earth curvature and refraction.
//
// The frame: X and Y on a plane whose distances are the horizontal
// distances at the lines' mean heights (the survey's distances are taken
// as measured, reduced to no datum), H the heights of the marks. A pointing
// from a station (instrument height i above its mark) to a target
// (reflector height v above its mark), on a sphere of radius R =
// kMeanEarthRadius, the ends a central angle D/R apart:
//   Δ = ΔH + v − i, between the instrument's axis and the reflector;
//   slope distance S = √(Δ² + g·D²·(1 − D²/(12R²))), g = 1 + (i + v)/R,
// the chord;
//   zenith angle z = atan2(D·(1 + (ΔH/2 + v)/R), Δ − D²/(2R)) − k·D/(2R),
// the chord's direction at the station, lifted by the refraction angle of a
// line of sight whose curvature is k/R times the sine of its zenith angle
// (the refraction of a vertical gradient of the air's index), k·D/(2R) in
// all. Both are the sphere's to a few micrometres and thousandths of a
// second on lines of a few kilometres, and S·cos z +
// (1 − k)·D²/(2R) + i − v = ΔH is the trigonometric height difference.
#include <cmath>

#include "core/trig_observation.h"

namespace varo::spatial_terms {

// A value of the model and its derivatives by the horizontal distance D
// and by the height difference ΔH = H(target) − H(station) of the marks.
struct ModelValue {
  double value = 0.0;
  double perHorizontal = 0.0;
  double perHeight = 0.0;
};

// D, ΔH, i, v in metres; the slope distance in metres.
inline ModelValue SlopeDistance(double horizontal, double heightDifference, double instrument, double target) {
  const double delta = heightDifference + target - instrument;
  constexpr double r = kMeanEarthRadius;
  const double g = 1.0 + (instrument + target) / r;
  const double arc = horizontal * horizontal / (r * r);  // (D/R)²
  const double s = std::sqrt(delta * delta + g * horizontal * horizontal * (1.0 - arc / 12.0));
  return {s, g * horizontal * (1.0 - arc / 6.0) / s, delta / s};
}

// The same and k; the zenith angle in radians.
inline ModelValue ZenithAngle(double horizontal, double heightDifference, double instrument, double target,
                              double refraction) {
  constexpr double r = kMeanEarthRadius;
  const double delta = heightDifference + target - instrument;
  const double lift = 1.0 + (heightDifference / 2.0 + target) / r;
  const double a = horizontal * lift;
  const double b = delta - horizontal * horizontal / (2.0 * r);
  const double n = a * a + b * b;
  return {std::atan2(a, b) - refraction * horizontal / (2.0 * r),
          (b * lift + a * horizontal / r) / n - refraction / (2.0 * r), (b * horizontal / (2.0 * r) - a) / n};
}

}  // namespace varo::spatial_terms
