// SPDX-License-Identifier: Apache-2.0
// Preloaded into varo-cli by interrupt_export.sh: an export that has written
// its temporary file stops before the rename that would replace the old
// file, creates the file named by VARO_PARKED_MARKER to say so, and waits
// there until a signal ends the program. The script then interrupts the
// export at a point the program reaches for sure, however fast it runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int rename(const char* from, const char* to) noexcept {
  const char* slash = std::strrchr(from, '/');
  const char* name = slash != nullptr ? slash + 1 : from;
  const char* marker = std::getenv("VARO_PARKED_MARKER");
  if (marker != nullptr && std::strncmp(name, ".varo-export-", 13) == 0) {
    const int fd = ::open(marker, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    for (;;) ::pause();
  }
  using Rename = int (*)(const char*, const char*);
  static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  return next(from, to);
}
