// SPDX-License-Identifier: Apache-2.0
#include "export/export_temporaries.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace varo {

namespace {

// One slot per export written at the same time; a program writes one or a
// few. Plain atomic pointers are what a signal handler may read.
constexpr int kSlots = 32;
std::atomic<const char*> registered[kSlots];

// A file written in place: its descriptors, filled while the slot is
// kFilling and read by the handler once it is kReady.
struct InPlaceSlot {
  enum State { kFree, kFilling, kReady };
  std::atomic<int> state{kFree};
  int writer = -1;
  int target = -1;
  int backup = -1;
  int null = -1;
  off_t size = 0;
};
InPlaceSlot inPlace[kSlots];

extern "C" void RemoveAndEnd(int signal) {
  RemoveExportTemporaries();
  // The handler was reset to the default on entry; raised again, the signal
  // ends the program once this handler returns.
  ::raise(signal);
}

}  // namespace

void RegisterExportTemporary(const std::string& path) {
  for (std::atomic<const char*>& slot : registered) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path.c_str())) return;
  }
}

void UnregisterExportTemporary(const std::string& path) {
  for (std::atomic<const char*>& slot : registered) {
    const char* expected = path.c_str();
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

bool RegisterFileWrittenInPlace(int writer, int target, int backup, int null, off_t size) {
  for (InPlaceSlot& slot : inPlace) {
    int expected = InPlaceSlot::kFree;
    if (!slot.state.compare_exchange_strong(expected, InPlaceSlot::kFilling)) continue;
    slot.writer = writer;
    slot.target = target;
    slot.backup = backup;
    slot.null = null;
    slot.size = size;
    slot.state.store(InPlaceSlot::kReady);
    return true;
  }
  return false;
}

void UnregisterFileWrittenInPlace(int target) {
  for (InPlaceSlot& slot : inPlace) {
    if (slot.state.load() != InPlaceSlot::kReady || slot.target != target) continue;
    slot.state.store(InPlaceSlot::kFree);
    return;
  }
}

bool WriteBackOldContent(int target, int backup, off_t size) noexcept {
  char buffer[16384];  // on the stack: a signal handler may not allocate
  for (off_t at = 0; at < size;) {
    const off_t left = size - at;
    const ssize_t n = ::pread(backup, buffer, left < off_t(sizeof buffer) ? size_t(left) : sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      const ssize_t m = ::pwrite(target, buffer + done, size_t(n - done), at + done);
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) return false;
      done += m;
    }
    at += n;
  }
  return ::ftruncate(target, size) == 0;
}

void RemoveExportTemporaries() noexcept {
  const int savedErrno = errno;
  for (InPlaceSlot& slot : inPlace) {
    if (slot.state.load() != InPlaceSlot::kReady) continue;
    // The writing thread's further writes go nowhere; one already under
    // way is over before the first write back (the kernel orders writes to
    // a file), and the second pass puts the old content back over it.
    ::dup2(slot.null, slot.writer);
    for (int pass = 0; pass < 2; ++pass) WriteBackOldContent(slot.target, slot.backup, slot.size);
  }
  errno = savedErrno;
  for (std::atomic<const char*>& slot : registered)
    if (const char* path = slot.load()) ::unlink(path);
  // A folder is emptied by the first pass; rmdir leaves a file alone.
  for (std::atomic<const char*>& slot : registered)
    if (const char* path = slot.load()) ::rmdir(path);
}

void RemoveExportTemporariesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace varo
