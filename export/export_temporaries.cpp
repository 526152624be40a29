// SPDX-License-Identifier: Apache-2.0
#include "export/export_temporaries.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace varo {

namespace {

// One slot per export written at the same time; a program writes one or a
// few. Plain atomic pointers are what a signal handler may read.
constexpr int kSlots = 32;
std::atomic<const char*> registered[kSlots];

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

void RemoveExportTemporaries() noexcept {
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
