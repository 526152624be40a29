// SPDX-License-Identifier: Apache-2.0
#pragma once
// varo-cli's plot files: the planar network drawn as PDF, SVG or PNG on
// Qt's offscreen platform, so that no display is needed.
#include <QGuiApplication>
#include <functional>
#include <memory>

#include "cli/cli_options.h"
#include "cli/headless_window.h"
#include "core/outcome.h"

namespace varo::cli {

// Qt for the plot files, started before anything else is done, while the
// memory is there: Qt loads its platform plugin as it starts and ends the
// program when it cannot (under an address-space limit, once the
// adjustment has taken the memory). Null when no plot file is asked for.
// While it lives, a fatal error of Qt ends varo-cli with a line that says
// so, its temporary files removed, and status 2 (a file not written),
// rather than an abort.
class QtForPlots {
 public:
  explicit QtForPlots(const Options& options);
  ~QtForPlots();
  QtForPlots(const QtForPlots&) = delete;
  QtForPlots& operator=(const QtForPlots&) = delete;

 private:
  std::unique_ptr<QGuiApplication> gui_;
  bool handling_ = false;
};

// Writes each plot file asked for; note gets each file's outcome. A network
// without approximate coordinates gets no plot: a line on stderr says so,
// and note gets a failed write.
void WritePlots(HeadlessWindow& window, const Options& options, const std::function<void(const Outcome&)>& note);

}  // namespace varo::cli
