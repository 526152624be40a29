#include "cli/headless_window.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>

extern char** environ;

namespace varo::cli {

void StderrSink::Show(const std::string& text) {
  progress_.BreakLine();
  std::cerr << "varo: " << text << '\n';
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

void HeadlessWindow::SetupPointGrid(int, int, const std::string& header) {
  if (hasPointGrid_) return;
  hasPointGrid_ = true;
  pointHeader_ = header;
}

// A desktop window repaints after its tables change, and its painting hands
// the window's title to the network, where the exports print it.
void HeadlessWindow::Repainted() { network_.title = state_.m_strTitle; }

void HeadlessWindow::FillPointGrid() {
  if (hasPointGrid_) pointRows_ = BuildPointRows(network_);
  Repainted();
}

void HeadlessWindow::ShowGrids() {
  state_.m_bPlotMode = false;
  Repainted();
}

// The tables are built as the desktop window builds them, because filling a
// table reorders the station list that later steps work on.
void HeadlessWindow::ShowResultTables() {
  if (!hasAdjustedTable_ && (state_.m_nXYState == 3 || state_.m_nHState == 3)) {
    hasAdjustedTable_ = true;
    BuildAdjustedRows(network_);
  }
  if (!hasDistanceTable_ && state_.m_nXYState == 3) {
    hasDistanceTable_ = true;
    BuildDistanceRows(network_);
  }
  if (!hasLevellingTable_ && state_.m_nHState == 3) {
    hasLevellingTable_ = true;
    BuildLevellingRows(network_);
  }
}

void HeadlessWindow::FillAdjustedTable() {
  if (hasAdjustedTable_ && state_.m_nXYState == 3 && state_.m_nHState == 3) BuildAdjustedRows(network_);
}

void HeadlessWindow::ShowFileError(const std::string& message) {
  fileErrorSeen_ = true;
  messages_.Show(message);
}

std::optional<std::string> HeadlessWindow::TakeAnswer() {
  std::optional<std::string> answer;
  answer.swap(pendingPath_);
  return answer;
}

}  // namespace varo::cli
