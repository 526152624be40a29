// SPDX-License-Identifier: Apache-2.0
#include "cli/headless_window.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>

#include "core/text_characters.h"

extern char** environ;

namespace varo::cli {

void StderrSink::Show(const std::string& text) {
  progress_.BreakLine();
  std::cerr << "varo: " << WithWritableCharacters(text) << '\n';
}

void DesktopLauncher::Open(const std::string& path) {
  if (!enabled_) return;
  // The path is passed as an argument, never through a shell.
  std::string program = "xdg-open";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ)) {
    std::cerr << "varo-cli: cannot start xdg-open for " << path << ": " << std::strerror(error) << '\n';
    return;
  }
  int status = 0;
  if (waitpid(child, &status, 0) == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    std::cerr << "varo-cli: xdg-open could not open " << path << '\n';
}

// Only the rough table is printed; its headers follow the first file read.
void HeadlessWindow::CreateTable(ResultTable table, const std::vector<std::string>& headers) {
  if (table == ResultTable::kPoint) pointHeaders_ = headers;
}

}  // namespace varo::cli
