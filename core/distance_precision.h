// SPDX-License-Identifier: Apache-2.0
#pragma once
// The a-priori standard error of a measured distance.

namespace varo {

// Of a distance of that length (m), from the constant part (mm) and the
// proportional part (mm/km) of the file's precision line; centimetres.
inline double DistanceStandardErrorCm(double lengthMetres, double constantMm, double ppm) {
  constexpr double kPpmTimesMetresToCentimetres = 0.0001;
  constexpr double kMillimetresToCentimetres = 0.1;
  return lengthMetres * ppm * kPpmTimesMetresToCentimetres + constantMm * kMillimetresToCentimetres;
}

}  // namespace varo
