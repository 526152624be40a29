// SPDX-License-Identifier: Apache-2.0
#pragma once
// The temporary files that exports are being written into, kept where a
// signal handler can reach them: a program ended by Ctrl-C or by a request to
// terminate removes them before it ends, so that no hidden half-written file
// stays beside the one it was to replace (which is kept as it was).
//
// This is the engine's one piece of process-wide state: a signal handler can
// reach nothing else.
#include <sys/types.h>

#include <string>

namespace varo {

// An export calls these around the life of its temporary file, or of a
// scratch folder of its own (removed once the files in it are, so it must
// hold no other). The string must stay unchanged and alive until it is
// unregistered.
void RegisterExportTemporary(const std::string& path);
void UnregisterExportTemporary(const std::string& path);

// A file written in place (where no temporary file could be made beside
// it) while a copy of its old content is kept: on a signal the old content
// is written back. writer is the descriptor the export writes through
// (pointed at /dev/null, through null, before the old content goes back, so
// that its writing thread cannot write over it), target another one of the
// same file, backup the copy and size its length in bytes. The descriptors
// stay open until the file is unregistered. False when every slot is taken.
bool RegisterFileWrittenInPlace(int writer, int target, int backup, int null, off_t size);
void UnregisterFileWrittenInPlace(int target);

// Writes backup's first size bytes over target and cuts it to that length.
// False on a failed read or write. Safe to call from a signal handler.
bool WriteBackOldContent(int target, int backup, off_t size) noexcept;

// Removes every registered temporary file, then every registered folder,
// and writes back the old content of each file written in place. Safe to
// call from a signal handler.
void RemoveExportTemporaries() noexcept;

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files, then end the
// program as the signal would have. A signal the program was started with
// ignored stays ignored.
void RemoveExportTemporariesOnSignals();

}  // namespace varo
