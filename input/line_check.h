// SPDX-License-Identifier: Apache-2.0
#pragma once
// The check that completes the distances of the planar observation lists
// after reading, and the text summary of the stations that runs it.
#include <string>

#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Completes or removes the lines observed at station, node by node:
// - a line between two known planar stations takes the distance computed
//   from their coordinates, replacing an observed one;
// - a line with an observed distance (≥ 1e-7 m) stays as it is;
// - otherwise it takes the distance of the target's line back to station. If
//   that is missing too, a station that has coordinates keeps the line with
//   distance 0; else the line is removed at both ends with the message
//   "<station> 到 <target> 的边没有". A target that observes nothing back
//   loses nothing, and the line at station is removed with the same message.
// A line whose target is station itself is its own line back: it is kept or
// removed by the same rules, and removed once, with one message.
void CheckLineDistances(CStation& station, MessageSink& messages);

// Runs CheckLineDistances on every station in list order (the same messages
// and lines; the lines back that it removes are unlinked in one pass per
// station, so a much-observed station costs no more than any other) and
// returns one entry per station: CR LF, name, TAB, "已知点" or "未知点", TAB,
// "X=<x>Y=<y>H=<h>" with four decimals, CR LF.
std::string PointSummary(CNetwork& network, MessageSink& messages);

}  // namespace varo
