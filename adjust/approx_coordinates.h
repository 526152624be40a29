// SPDX-License-Identifier: Apache-2.0
#pragma once
// Approximate planar coordinates: the stations are placed in a local frame
// by a breadth-first traversal of the direction lists, the local figure is
// rotated and shifted (never scaled) onto the frame of the known points and
// then adjusted to them as a net of coordinate differences, and the known
// points get their given coordinates back. Run once per network, in this
// order.
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Reorders the stations known-first, then locates every station reachable
// from the start station (the first with a direction list, put at the local
// origin 10000 m, 10000 m, its first measured line along local +X). Each
// station taken from the queue is oriented on all of its targets that are
// located, and places the others whose line has a distance (measured at
// either end); a target that no located station has a distance to is
// placed where two oriented sights of it cross. A station with nothing
// located to orient on waits until one of its targets is. Stations that are
// not reached keep their coordinates and stay unlocated.
void ComputeApproxCoordinates(CNetwork& network);

// Rotates and shifts the located figure onto the given coordinates of all
// located known stations (a least-squares fit; with a known azimuth, the
// target of the first located station's first azimuth becomes a known
// station first), then corrects the unknown stations by a least-squares
// adjustment of the coordinate differences that each oriented direction and
// its distance give, the known stations held fixed, orienting every set
// again on the corrected positions a few times over. The unknown stations
// keep the result, the known ones the fitted figure's position, in
// approxX/approxY. Shows one message, transforms nothing and returns false
// when the starting data do not fix the frame. The refinement stops early
// once feedback is cancelled.
bool TransformToKnownFrame(CNetwork& network, MessageSink& messages, const Feedback& feedback = NoFeedback());

// After TransformToKnownFrame: every further part of the network (stations
// that directions join to each other but not to the first part) is located
// from its own start in a local frame of its own and, when two of its known
// stations are located, fitted onto them and refined like the first part.
// A part without such a frame is left as it was, unlocated. When a further
// part is placed and the first part found no frame (firstPartFramed false),
// the first part is left unlocated too. Returns whether a further part was
// placed. The refinement stops early once feedback is cancelled.
bool PlaceFurtherParts(CNetwork& network, bool firstPartFramed, const Feedback& feedback = NoFeedback());

// Every known station, located or not, gets its given coordinates back;
// every other located station keeps its coordinates in approxX/approxY,
// where the adjustment starts.
void RestoreKnownCoordinates(CNetwork& network);

}  // namespace varo
