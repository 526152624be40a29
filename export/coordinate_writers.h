#pragma once
// The two coordinate exchange files: a tab-separated table for a spreadsheet
// program (under an .xls name, but plain text) and a CASS coordinate data
// file. Both list every station in list order with its working coordinates
// and height; names are written as they are.
#include <string>

#include "core/io_status.h"
#include "core/launcher.h"
#include "core/network.h"

namespace varo {

// Writes the table and opens it with the launcher once it is completely written.
IoStatus WriteExcel(const CNetwork& network, const std::string& path, Launcher& launcher);

// Writes the CASS file; it is never opened. Its first line is the number of
// stations in the planar adjustment, which need not be the number of lines
// that follow.
IoStatus WriteCass(const CNetwork& network, const std::string& path);

}  // namespace varo
