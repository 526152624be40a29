// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reader of Leica's GSI recording files, GSI-8 and GSI-16.
//
// The format's documentation: Leica Geosystems, TPS1100 Professional Series
// User Manual 2.2.1en, chapter "Data format" (pp. 108–116: the block and
// word layout, and the units of position 6), and Leica Geosystems, "GSI
// ONLINE for Leica TPS and DNA" (the word indices). A line is one block of
// words, each followed by a blank; a GSI-16 block begins with '*'. A word
// is its index (positions 1–2), four characters of information (3–6, the
// units in 6), the sign (7) and the data, 8 characters in GSI-8 and 16 in
// GSI-16, without a decimal point: the unit code says where it stands.
//
//   11 point number   21 horizontal circle   22 vertical circle (zenith)
//   31 slope distance 32 horizontal distance 33 height difference
//   84, 85, 86 station easting, northing, height
//   87 reflector height                      88 instrument height
//
// The format has no record of its own for a station. A block that holds no
// circle reading but an instrument height (88) or the station's
// coordinates (84–86), as the instruments record a station setup, sets up
// the station its point number (11) names; the blocks with a horizontal
// circle reading that follow are its pointings, to the point they number.
// A reflector height holds for the pointings after it until another is
// given. Code blocks (41) and words of other indices carry no observation
// and are passed over.
#include <string_view>

#include "core/message_sink.h"
#include "input/field_book.h"

namespace varo {

// Adds the setups and pointings of a GSI file's text to book. Left out with
// a message naming fileName, the line's number and its text, as the other
// readers do: a block with a word that cannot be read (too short or too
// long for its format, no sign, a number with other characters than
// digits), a unit code the format does not define for the word's quantity,
// a circle reading outside 0–400 gon (0–360°), a negative distance or
// height of instrument or reflector, a pointing before any station or
// without a point number, readings (22, 31, 32, 33) without a horizontal
// circle reading, a name holding a control character.
void ReadGsiText(FieldBook& book, std::string_view utf8, MessageSink& messages, std::string_view fileName);

// The text's first block is one of GSI words.
bool LooksLikeGsi(std::string_view utf8);

}  // namespace varo
