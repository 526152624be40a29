// SPDX-License-Identifier: Apache-2.0
#pragma once
// Corrects approximate planar coordinates that a traversal has carried from
// station to station, and whose errors therefore grow along its branches:
// every oriented direction with its distance gives the coordinate
// difference of its line, and all of them are adjusted at once by linear
// least squares with the known stations held fixed. The orientations come
// from the coordinates, so each set is oriented again on the corrected
// positions and the differences adjusted again, a few times over.
#include "core/feedback.h"
#include "core/network.h"

namespace varo {

// On located stations in the known frame: corrects coord of the located
// stations that are not known. A station whose lines carry no distance
// keeps its position; so does a part of the network joined to no known
// station by such lines. Cancelled through feedback (asked per round and
// between the factor's supernodes), it stops where it is.
void RefineApproxCoordinates(CNetwork& network, const Feedback& feedback = NoFeedback());

}  // namespace varo
