#pragma once
// Approximate planar coordinates: the stations are placed in a local frame
// by a breadth-first traversal of the direction lists, the local figure is
// rotated and shifted (never scaled) onto the frame of the known points, and
// the known points get their given coordinates back. Run once per network,
// in this order.
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Reorders the stations known-first, then locates every station reachable
// from the start station (the first with a direction list, put at the local
// origin 10000 m, 10000 m, its first line along local +X). Stations that are
// not reached keep their coordinates and stay unlocated.
void ComputeApproxCoordinates(CNetwork& network);

// Rotates the located figure about the first located station onto the
// given coordinates of the first two located known stations, or of the first
// located station and the target of its known azimuth, and keeps the result
// in approxX/approxY. Shows one message and transforms nothing when the
// starting data do not fix the frame.
void TransformToKnownFrame(CNetwork& network, MessageSink& messages);

// Every known station, located or not, gets its given coordinates back.
void RestoreKnownCoordinates(CNetwork& network);

}  // namespace varo
