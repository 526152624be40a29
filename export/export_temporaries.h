// SPDX-License-Identifier: Apache-2.0
#pragma once
// The temporary files that exports are being written into, kept where a
// signal handler can reach them: a program ended by Ctrl-C or by a request to
// terminate removes them before it ends, so that no hidden half-written file
// stays beside the one it was to replace (which is kept as it was).
//
// This is the engine's one piece of process-wide state: a signal handler can
// reach nothing else.
#include <string>

namespace varo {

// An export calls these around the life of its temporary file, or of a
// scratch folder of its own (removed once the files in it are, so it must
// hold no other). The string must stay unchanged and alive until it is
// unregistered.
void RegisterExportTemporary(const std::string& path);
void UnregisterExportTemporary(const std::string& path);

// Removes every registered temporary file, then every registered folder.
// Safe to call from a signal handler.
void RemoveExportTemporaries() noexcept;

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files, then end the
// program as the signal would have. A signal the program was started with
// ignored stays ignored.
void RemoveExportTemporariesOnSignals();

}  // namespace varo
