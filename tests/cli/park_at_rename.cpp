// SPDX-License-Identifier: Apache-2.0
// Preloaded into varo-cli by interrupt_export.sh: an export that has written
// its temporary file stops before the rename that would replace the old
// file (with VARO_PARK_AT_CUT set, one written in place, where no temporary
// file can be made, before it cuts the file to its new length), creates the file named by
// VARO_PARKED_MARKER to say so, and waits there until a signal ends the
// program. The script then interrupts the export at a point the program
// reaches for sure, however fast it runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Park(const char* marker) {
  const int fd = ::open(marker, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
  for (;;) ::pause();
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
  const char* slash = std::strrchr(from, '/');
  const char* name = slash != nullptr ? slash + 1 : from;
  const char* marker = std::getenv("VARO_PARKED_MARKER");
  if (marker != nullptr && std::strncmp(name, ".varo-export-", 13) == 0) Park(marker);
  using Rename = int (*)(const char*, const char*);
  static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  return next(from, to);
}

// With VARO_PARK_AT_CUT set, the first cut of a file: the end of an export
// written in place. Later ones (the old content written back by the
// signal's handler) go through.
extern "C" int ftruncate(int fd, off_t length) noexcept {
  using Truncate = int (*)(int, off_t);
  static const auto next = reinterpret_cast<Truncate>(::dlsym(RTLD_NEXT, "ftruncate"));
  static bool parked = false;
  const char* marker = std::getenv("VARO_PARKED_MARKER");
  if (marker != nullptr && std::getenv("VARO_PARK_AT_CUT") != nullptr && !parked) {
    parked = true;
    Park(marker);
  }
  return next(fd, length);
}
