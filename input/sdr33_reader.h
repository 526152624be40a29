// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reader of Sokkia's SDR33 recording files.
//
// The format's documentation: "Record Formats (SDR 2x/33)" in the Sharp
// R-330Y instruction manual (p. 172) and "SDR2x and SDR33 record formats"
// in the Nikon N/K Series Total Station instruction manual (p. 163), for
// the header, instrument and station records and their columns; Total Open
// Station's page on the Sokkia SDR33 input format and GeoSurvey's "SDR File
// Conversion" for the target height record (03) and the observation record
// (09: from, to, slope distance, vertical angle, horizontal angle, its
// derivation code F1 for face left and F2 for face right). Records are one
// a line, fixed columns; the first two hold the record's type, the next
// two its derivation code, and an SDR33 field is 16 columns wide from
// column 5:
//
//   00NM  header: column 41 angle unit (1 degrees, 2 gon, 4 mil), 42
//         distance unit (1 metres, 2 feet)
//   01    instrument: column 51 where vertical angles start (1 zenith, 2 horizon)
//   02    station: 5–20 point, 21–36 northing, 37–52 easting, 53–68
//         elevation, 69–84 instrument height
//   03    target: 5–20 target height
//   09    observation: 5–20 from, 21–36 to, 37–52 slope distance, 53–68
//         vertical angle, 69–84 horizontal angle
//
// Other records (job, notes, coordinates of observed points) carry no
// observation and are passed over. Angles in degrees are decimal degrees.
// Without a header the units are degrees and metres, without an instrument
// record vertical angles start at the zenith, as the recorder's defaults.
#include <string_view>

#include "core/message_sink.h"
#include "input/field_book.h"

namespace varo {

// Adds the setups and pointings of an SDR33 file's text to book; false,
// with a message, when the header gives a unit the format does not define
// (nothing is added then). Left out with a message naming fileName, the
// line's number and its text: a record too short for its fields, a field
// that is no number or holds text after it, a circle reading outside
// 0–400 gon (0–360°), a negative distance or height, an observation before
// any station or from another station than the one set up, an observation
// record of another derivation than F1 or F2, a name holding a control
// character.
bool ReadSdr33Text(FieldBook& book, std::string_view utf8, MessageSink& messages, std::string_view fileName);

// The text's first record is an SDR header (00NM).
bool LooksLikeSdr33(std::string_view utf8);

}  // namespace varo
