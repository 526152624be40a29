// SPDX-License-Identifier: Apache-2.0
#pragma once
// The misclosures of a levelling network before its adjustment: of every
// independent loop, and of every line of benchmarks that runs from one
// known height to another, each against the tolerance of the grade.
//
// The loops and lines are a cycle basis of the network's lines, with the
// known heights joined to one datum: a spanning tree of breadth-first
// search, and one cycle for each line outside it, closed by that line. A
// cycle through the datum runs from one known height to another. Their
// number is lines − stations + components (+ known heights − 1 where any
// are known), and finding them all is linear in the size of the network
// but for a logarithm.
#include <vector>

#include "core/network.h"
#include "core/quality.h"

namespace varo {

// Every levelled line is taken once (a line stored at both of its ends in
// the first station's list that holds it); a line without a positive
// length or from a station to itself closes nothing and is left out.
std::vector<LevellingMisclosure> LevellingMisclosures(const CNetwork& network, LevellingGrade grade);

}  // namespace varo
