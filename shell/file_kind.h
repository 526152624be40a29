#pragma once
// What kind of observation file a file is, told from its content, so that a
// file opened from the menu, the command line, a drop or the recent list is
// read by the right reader.
#include <string>

#include "app/steps.h"

namespace varo::shell {

using FileKind = ObservationKind;

// Third-party data when it has a section marker or a format line; planar
// when its first line holds three numbers (the precision line); levelling
// otherwise.
FileKind TellFileKind(const std::string& utf8Text);

// Stable names for the recent-file list.
const char* FileKindName(FileKind kind);
bool FileKindFromName(const std::string& name, FileKind& kind);

}  // namespace varo::shell
