// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reader of Varo's own GNSS baseline file: known points in earth-centred
// coordinates and baselines with their covariance, in any order, fields
// separated by commas (the manual page varo-cli(1) describes it).
//
//   name,N                                                   the geoid height of a point, m
//   name,X,Y,Z                                               a known point, m
//   from,to,dX,dY,dZ,qXX,qXY,qXZ,qYY,qYZ,qZZ[,session]      a baseline, m and m²
//
// A line without a comma, or one that begins with '#', is no line of the
// format and is passed over.
#include <string>
#include <string_view>

#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/outcome.h"

namespace varo {

// Adds the points and baselines of a file's text (already decoded to UTF-8)
// to the network; baselines become typed observations of kBaselineKind
// (core/baseline.h) from the file's line, fileName being added to the
// network's source files. Left out with a message naming fileName, the
// line's number and its text: a line of another number of fields, a value
// that is empty or no number, a number with more than white space after
// it, a value no double can use, a name holding a control character or a
// noncharacter, a baseline from a point to itself, a baseline whose
// covariance is not positive definite or has a variance outside 1e-14 to
// 1e8 m² (the message names it by its ends),
// and a known point (or a geoid height) given again with other values
// (the first stay).
// Once feedback is cancelled the reading stops early.
void ReadBaselineText(CNetwork& network, std::string_view utf8, MessageSink& messages, std::string_view fileName,
                      const Feedback& feedback = NoFeedback());
// The same without messages.
void ReadBaselineText(CNetwork& network, std::string_view utf8);

// ReadTextFile + ReadBaselineText. A file that cannot be read changes
// nothing in the network.
Outcome ReadBaselineFile(CNetwork& network, const std::string& path, MessageSink& messages);

}  // namespace varo
