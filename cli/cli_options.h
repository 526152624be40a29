// SPDX-License-Identifier: Apache-2.0
#pragma once
// Command line of varo-cli.
#include <optional>
#include <string>
#include <vector>

#include "app/steps.h"
#include "core/quality.h"
#include "plot/plot_page.h"

namespace varo::cli {

struct InputFile {
  std::optional<ObservationKind> kind;  // none: the file's content tells it
  std::string path;
};

enum class LastStep { kRead, kApprox, kAdjust };

struct Options {
  std::vector<InputFile> inputs;  // in command-line order
  LastStep until = LastStep::kAdjust;
  std::string report;   // .htm, or .doc for Word
  std::string graphic;  // drawing page
  std::string excel;
  std::string xlsx;  // workbook; the name ends in .xlsx
  std::string cass;
  bool openExports = false;  // launch written files with the desktop's program
  // Checks of the observations after the adjustment.
  bool qc = false;        // print the global tests and the flagged observations
  bool snoop = false;     // leave out the worst flagged observation and adjust again, in turn
  std::string qcReport;   // the quality report, .htm
  LevellingGrade grade = kDefaultLevellingGrade;
  // The plot of the planar network as files, on a page of this size.
  std::string plotPdf;
  std::string plotSvg;
  std::string plotPng;
  plot::PlotPage plotPage;  // A4 landscape unless asked otherwise

  bool Plots() const { return !plotPdf.empty() || !plotSvg.empty() || !plotPng.empty(); }
};

// Parses argv; on a usage error returns nullopt and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// False, with error naming both, when an export would replace one of the
// observation files (however either is spelled).
bool ExportsSpareInputs(const Options& options, std::string& error);

extern const char* const kUsage;

}  // namespace varo::cli
