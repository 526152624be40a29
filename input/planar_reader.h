// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reader of the planar observation file: the a-priori precision line, known
// points with their coordinates, and per station the direction readings,
// distances and known azimuths measured there.
#include <string>
#include <string_view>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Adds the planar data of a file's text (already decoded to UTF-8) to the
// network. inputText is replaced by the echo of the lines read: each
// non-empty line without its spaces, followed by CR LF. Fields a line lacks
// read as empty, fields after the seventh are ignored. Lines that would be
// read as something else than they say are left out with a message naming
// fileName, the line's number and its text: a known point whose X or Y is no
// number, an observation whose value is empty or no number, a number with
// more than white space after it (44<NUL>7.2114), a value no double can use
// (1e309, "inf", "nan"), a known point given again with other coordinates
// (the first stay), a name holding a control character or a noncharacter,
// an observation that belongs to no station (before the first station line,
// or after one that was left out), a reading, distance or known azimuth that
// the station already holds towards the target (the first stays). An angle
// whose minutes or seconds reach 60 is read as written, with a message. A
// precision line that cannot weight the observations refuses the file: a
// message, nothing changed, false. Once feedback is cancelled the reading
// stops early, as input/input_lines.h says.
// A station's lines may also hold a total station's pointings (zenith or
// vertical angles and slope distances, input/pointing_lines.h), read as
// typed observations; the precision line's optional fourth field is the
// a-priori standard error of a zenith angle (″), one that is no number
// above 0 refusing the file. In a file with pointings, a known point's
// height becomes a known height.
bool ReadPlanarText(CNetwork& network, std::string_view utf8, MessageSink& messages, std::string_view fileName,
                    const Feedback& feedback = NoFeedback());
// The same without messages.
bool ReadPlanarText(CNetwork& network, std::string_view utf8);

// The precision line (the first non-empty line) of a planar file's text can
// weight the observations; otherwise the message of ReadPlanarText and false.
bool AcceptsPlanarPrecision(std::string_view utf8, MessageSink& messages, std::string_view fileName);

// ReadTextFile + ReadPlanarText. A file that cannot be read changes nothing
// in the network (inputText included).
Outcome ReadPlanarFile(CNetwork& network, const std::string& path, MessageSink& messages);
Outcome ReadPlanarFile(CNetwork& network, const std::string& path);

}  // namespace varo
