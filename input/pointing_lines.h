// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lines of a planar observation file that hold a total station's
// pointing beside the horizontal readings: after the station line,
//   target,Z,zenith angle (ddd.mmss)[,target height[,instrument height]]
//   target,V,vertical angle (±dd.mmss)[,target height[,instrument height]]
//   target,SD,slope distance (m)[,target height[,instrument height]]
// in either case of the letters. A vertical angle α is kept as the zenith
// angle 90° − α. The heights are metres above the marks; one left out is
// 0 (the instrument or reflector on the mark, or heights already reduced).
// Each line becomes a typed observation of the survey (core/
// trig_observation.h) weighted by the file's a-priori precision. A pointing
// given again (another round) is one more observation: the reduction means
// the pointings of a side.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/network.h"
#include "input/input_lines.h"
#include "input/line_report.h"

namespace varo {

namespace line_problems {
inline constexpr FixedTextId kZenithOutOfRange{TextId::kLineZenithOutOfRange};
inline constexpr FixedTextId kVerticalOutOfRange{TextId::kLineVerticalOutOfRange};
inline constexpr FixedTextId kPointingHeightNotANumber{TextId::kLinePointingHeightNotANumber};
inline constexpr FixedTextId kPointingHeightAbsurd{TextId::kLinePointingHeightAbsurd};
}  // namespace line_problems

enum class PointingKind { kZenith, kVertical, kSlope };

// Field 2 of an observation line: Z, V or SD alone, in either case.
std::optional<PointingKind> PointingKindOf(std::string_view field);

// The line can be read: a usable target name, a finite value in range,
// heights that are numbers within ±100 m, no fields after the fifth.
// Otherwise the problem is shown and false.
bool CheckPointing(PointingKind kind, const LineFields& fields, const LineReport& report, std::size_t lineNumber,
                   std::string_view line);

// Adds the pointing of a checked line at station, read from the survey's
// file number file.
void ReadPointing(CNetwork& network, const CStation& station, PointingKind kind, const LineFields& fields,
                  std::uint32_t file, std::uint32_t lineNumber);

}  // namespace varo
