// SPDX-License-Identifier: Apache-2.0
#pragma once
// An observation as a typed record of its own, for the kinds the field
// book's lists at each station do not hold: what was measured, between
// which stations, how precisely, and where it was read. Each kind is named
// by a constant of the file that adjusts it; the record's shape takes up to
// three components with their covariance (a coordinate difference, a GNSS
// vector) and the instrument and target heights of a pointing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace varo {

// Given by the network when the observation is added; never reused, so
// that checks, edits and results keep naming the same observation.
using ObservationId = std::uint64_t;

struct Observation {
  static constexpr double kNoHeight = std::numeric_limits<double>::quiet_NaN();

  ObservationId id = 0;
  // The kind's name: a constant with static storage in the file that
  // defines the kind (its equations and its reader).
  std::string_view kind;
  // Station numbers (CStation::index): the station of record, where the
  // field book has the observation, and the target as entered. A kind of
  // one station has target == station.
  std::size_t station = 0;
  std::size_t target = 0;
  int components = 1;
  std::array<double, 3> values{};  // in the kind's own units
  // Lower triangle of the components' covariance, row by row (c00, c10,
  // c11, c20, c21, c22), in the squared units of the values. All zero: the
  // kind weighs the observation by the settings' a-priori precision.
  std::array<double, 6> covariance{};
  bool active = true;                   // switched off, it stays in the survey and enters no adjustment
  double instrumentHeight = kNoHeight;  // m above the station mark, where the kind has one
  double targetHeight = kNoHeight;      // m above the target mark
  // Where it was read: the file's number in the survey's list of files
  // (kNoFile for an observation entered by hand) and its line, from 1.
  static constexpr std::uint32_t kNoFile = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t file = kNoFile;
  std::uint32_t line = 0;
  // The GNSS session it was measured in: its number in the survey's list
  // of session names (kNoSession when none was given).
  static constexpr std::uint32_t kNoSession = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t session = kNoSession;

  // The diagonal element of component c: row c starts at c(c + 1)/2.
  double Variance(int c) const { return covariance[static_cast<std::size_t>(c * (c + 1) / 2 + c)]; }
};

}  // namespace varo
