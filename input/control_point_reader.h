// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reader of Varo's control-point file: known points of a GNSS network in a
// reference system the file names, fields separated by commas.
//
//   坐标系,EPSG:4490          the system (CRS also names the line): an EPSG
//                             code or any system PROJ knows, or
//   坐标系,GK,117,3,prefix    a Gauss-Krüger zone of CGCS2000 (central
//                             meridian, 3 or 6, prefix, nofalse)
//   name,a,b,c                a point, in the system's own axis order: of
//                             EPSG:4490 B, L (degrees), H; of a zone x
//                             (north), y (east), H; H ellipsoidal (m)
//
// The file is only parsed here; adjust/control_points.h places its points
// through PROJ.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/message_sink.h"
#include "core/outcome.h"

namespace varo {

struct ControlPointFile {
  std::string fileName;
  std::string system;  // as given, empty when the file names none
  std::uint32_t systemLine = 0;
  struct Point {
    std::string name;
    std::array<double, 3> coordinates{};
    std::uint32_t line = 0;
  };
  std::vector<Point> points;
};

// A line that is empty, begins with '#' or holds no comma is passed over.
// Left out with a message naming fileName, the line's number and its text:
// a point before the system is named, a system named again, a line of
// another number of fields, a value that is empty, no number or not finite,
// a name with a control character or a noncharacter.
ControlPointFile ReadControlPointText(std::string_view utf8, MessageSink& messages, std::string_view fileName);

// ReadTextFile + ReadControlPointText.
Outcome ReadControlPointFile(const std::string& path, ControlPointFile& file, MessageSink& messages);

}  // namespace varo
