// SPDX-License-Identifier: Apache-2.0
#pragma once
// The raw readings of a total station's recording file, as the instrument
// wrote them: station setups in the order they were made, each with its
// pointings in the order they were taken. The readers of the instruments'
// files (input/gsi_reader.h, input/sdr33_reader.h) fill it; the field-book
// reduction (input/field_book_reduction.h) makes observations of it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace varo {

// The telescope's face: left (盘左) reads zenith angles below 180°.
enum class Face { kLeft, kRight };

// One pointing from the setup's station to a target. Angles in radians as
// read from the circles (not yet reduced), lengths in metres; a value the
// file does not give is empty.
struct RawPointing {
  std::string target;
  Face face = Face::kLeft;
  std::optional<double> horizontal;        // horizontal circle reading
  std::optional<double> zenith;            // vertical circle reading from the zenith, 0 < z < 2π
  std::optional<double> slopeDistance;     // instrument axis to reflector
  std::optional<double> horizontalDistance;
  std::optional<double> heightDifference;  // as the instrument computed it
  std::optional<double> targetHeight;      // reflector height above the target mark
  size_t line = 0;                         // of the file, from 1
};

struct StationSetup {
  std::string station;
  std::optional<double> instrumentHeight;  // above the station mark, m
  // Coordinates entered for the station at the setup (X north, Y east, H):
  // a known point when the file gives them.
  std::optional<double> x, y, h;
  size_t line = 0;
  std::vector<RawPointing> pointings;
};

struct FieldBook {
  std::string fileName;
  std::vector<StationSetup> setups;
};

// No total station measures farther, nor stands or sights a reflector
// higher: a longer distance, instrument or reflector height is no reading.
inline constexpr double kLongestReadingMetres = 1e5;

// The international foot, in which the instruments may record lengths.
inline constexpr double kMetresPerFoot = 0.3048;

// The face of a zenith reading: left below 180°, right above.
inline Face FaceOfZenith(double zenithRadians) { return zenithRadians < 3.141592653589793 ? Face::kLeft : Face::kRight; }

}  // namespace varo
