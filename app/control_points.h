// SPDX-License-Identifier: Apache-2.0
#pragma once
// The points of a control-point file (input/control_point_reader.h) made
// known points of a GNSS network: their coordinates in the file's system
// turned by PROJ into earth-centred CGCS2000.
#include "core/message_sink.h"
#include "core/network.h"
#include "core/outcome.h"
#include "input/control_point_reader.h"

namespace varo {

// A system PROJ cannot use refuses the file (kRefused, named in a message
// with its line); a point given again with other coordinates keeps the
// first, with a message; a point PROJ cannot transform is left out with a
// message.
Outcome PlaceControlPoints(CNetwork& network, const ControlPointFile& file, MessageSink& messages);

}  // namespace varo
