#pragma once
// Reader of the planar observation file: the a-priori precision line, known
// points with their coordinates, and per station the direction readings,
// distances and known azimuths measured there.
#include <string>
#include <string_view>

#include "core/io_status.h"
#include "core/network.h"

namespace varo {

// Adds the planar data of a file's text (already decoded to UTF-8) to the
// network. inputText is replaced by the echo of the lines read: each
// non-empty line without its spaces, followed by CR LF. Validates nothing
// and shows no message: text that is not a number reads as 0, fields a line
// lacks read as empty, fields after the seventh are ignored.
void ReadPlanarText(CNetwork& network, std::string_view utf8);

// ReadTextFile + ReadPlanarText. A file that cannot be read changes nothing
// in the network (inputText included).
IoStatus ReadPlanarFile(CNetwork& network, const std::string& path);

}  // namespace varo
