// SPDX-License-Identifier: Apache-2.0
#pragma once
// The survey of a horizontal network written back as a planar observation
// file, the format it is read from: the precision line, the known points,
// then station by station its direction readings, distances and known
// azimuths, each line as the field book has it. What the reader and its
// line check make of the file again is the survey written: a distance
// copied to the far end of its line, or computed between two known points,
// is made again and not written. An observation switched off is written
// after its station's others, as its line behind kSwitchedOffMark
// ("#关闭:导1,S,481.867"), which the reader reads back switched off; another
// program reading the format takes it for a line to a point "#关闭:导1",
// which its line check leaves out. A survey of a total station's pointings
// gives them as Z and SD lines with their target and instrument heights,
// and no horizontal distance that was reduced from them; a pointing
// switched off is not written (the format's pointing lines have no mark).
#include <string>

#include "core/feedback.h"
#include "core/network.h"
#include "core/outcome.h"

namespace varo {

// Written through the export protocol (GBK, CR LF, the target replaced
// only once all is written).
Outcome WritePlanarFile(const CNetwork& network, const std::string& path, const Feedback& feedback = NoFeedback());

// The reader keeps a known azimuth α of the line from C to T at both ends:
// α + 2π at C, where the field book has it, and α + π at T. The node at T
// is the copy: its line back holds an azimuth larger by π.
bool IsAzimuthCopy(const CStation& station, const CObservation& node);

// The angle as a ddd.mmss reading, its seconds to the ten-thousandth
// where it has them ("265.1350", "45.302599"): read back, the same reading.
std::string DmsReading(double radians);

}  // namespace varo
