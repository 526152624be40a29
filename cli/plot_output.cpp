// SPDX-License-Identifier: Apache-2.0
#include "cli/plot_output.h"

#include <iostream>
#include <string>
#include <utility>

#include "app/dispatcher.h"
#include "plot/plot_files.h"

namespace varo::cli {

void WritePlots(HeadlessWindow& window, const Options& options, const std::function<void(const Outcome&)>& note) {
  const std::pair<const std::string*, plot::PlotFileKind> files[] = {{&options.plotPdf, plot::PlotFileKind::kPdf},
                                                                     {&options.plotSvg, plot::PlotFileKind::kSvg},
                                                                     {&options.plotPng, plot::PlotFileKind::kPng}};
  // As the plot item: once the planar network has approximate coordinates.
  const Command* plotItem = window.Commands().Find("plot");
  const bool plottable = plotItem != nullptr && CommandReady(*plotItem, window.Document());
  std::unique_ptr<QGuiApplication> gui;
  for (const auto& [path, kind] : files) {
    if (path->empty()) continue;
    if (!plottable) {
      // A file asked for and not written is a failed export, not success.
      std::cerr << "varo-cli: " << *path << " was not written: the planar network has no approximate coordinates\n";
      note(Outcome::Failure(Ending::kCannotWrite, *path));
      continue;
    }
    if (!gui && QGuiApplication::instance() == nullptr) gui = plot::OffscreenGuiForPlots();
    window.Progress().Begin(plotItem->text);
    const Outcome outcome = plot::WritePlotFile(window.Document().Adjusted(), *path, kind, options.plotPage);
    window.Progress().End();
    if (!outcome) window.ShowFileError(outcome.message);
    else window.FileLauncher().Open(*path);  // with --open, as every file written
    note(outcome);
  }
}

}  // namespace varo::cli
