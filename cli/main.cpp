// SPDX-License-Identifier: Apache-2.0
// varo-cli: the adjustment workflow without a window.
#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/cli_options.h"
#include "cli/headless_window.h"
#include "cli/quality_checks.h"
#ifdef VARO_CLI_PLOTS
#include "cli/plot_output.h"
#endif
#include "cli/results_printer.h"
#include "app/dispatcher.h"
#include "core/outcome.h"
#include "core/text_codec.h"
#include "core/version.h"
#include "export/export_temporaries.h"

namespace varo::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFile = 2;
constexpr int kExitNotAdjusted = 3;
constexpr int kExitRefused = 4;
constexpr int kExitNoObservations = 5;
constexpr int kExitIncomplete = 6;

// The exit status an outcome stands for; kExitOk for one that decides none.
int ExitCodeOf(const Outcome& outcome) {
  switch (outcome.ending) {
    case Ending::kCannotRead:
    case Ending::kCannotWrite:
    case Ending::kOutOfMemory:
      return kExitFile;
    case Ending::kNoFrame:
    case Ending::kUnsolvable:
    case Ending::kNoRedundancy:
    case Ending::kNotConverged:
      return kExitNotAdjusted;
    case Ending::kRefused:
      return kExitRefused;
    case Ending::kNoObservations:
      return kExitNoObservations;
    case Ending::kIncomplete:
      return kExitIncomplete;
    default:
      return kExitOk;
  }
}

// The first problem met decides the exit status; a file that could not be
// read or written (or memory that ran out) decides it over every other.
class ExitStatus {
 public:
  void Note(const Outcome& outcome) {
    const int code = ExitCodeOf(outcome);
    if (code != kExitOk && (code == kExitFile || code_ == kExitOk)) code_ = code;
  }
  int Code() const { return code_; }

 private:
  int code_ = kExitOk;
};

// The progress line names the step by its navigation item, or a file read
// as its content shows by the file's name.
class Step {
 public:
  Step(HeadlessWindow& window, std::string_view what) : window_(window) { window_.Progress().Begin(what); }
  ~Step() { window_.Progress().End(); }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

 private:
  HeadlessWindow& window_;
};

Outcome Click(HeadlessWindow& window, int folder, int item) {
  const Step step(window, ItemText(folder, item));
  return OnNavItemClick(window, folder, item);
}

int Run(const Options& options) {
  for (const std::string& converter : MissingConverters())
    std::cerr << "varo-cli: iconv cannot convert " << converter
              << ": text of the files is read as U+FFFD and written as \"?\"\n";
  HeadlessWindow window(options.openExports);
  // The adjustments check their observations once, with what was asked.
  window.Document().settings.levellingGrade = options.grade;
  const WindowDocument& document = window.Document();
  ExitStatus status;
  for (const InputFile& input : options.inputs) {
    Outcome outcome;
    {
      const Step step(window, input.kind ? ItemText(kComputationFolder, ReadingItem(*input.kind))
                                         : std::string_view(input.path));
      outcome = ReadObservationFile(window, input.kind, input.path);
    }
    switch (outcome.ending) {
      case Ending::kCannotRead:
      case Ending::kOutOfMemory:
        return kExitFile;
      case Ending::kNotReady:
        std::cerr << "varo-cli: " << input.path
                  << " was not read: a window reads one planar and one levelling file, and third-party data "
                     "only while one of its tracks is still empty\n";
        return kExitUsage;
      case Ending::kRefused:
        std::cerr << "varo-cli: " << input.path << ": the file was refused and nothing of it was read\n";
        break;
      case Ending::kNoObservations:
        std::cerr << "varo-cli: " << input.path << ": the file holds no observations\n";
        break;
      default:
        break;
    }
    status.Note(outcome);
  }

  if (options.until != LastStep::kRead) {
    status.Note(Click(window, kComputationFolder, kApproxCoordinates));
    if (options.until == LastStep::kAdjust) status.Note(Click(window, kComputationFolder, kAdjustPlanar));
    status.Note(Click(window, kComputationFolder, kApproxHeights));
    if (options.until == LastStep::kAdjust) status.Note(Click(window, kComputationFolder, kAdjustLevelling));
  }

  struct Export {
    const std::string& path;
    OutputItem item;
  };
  const bool wordReport = options.report.size() >= 4 && options.report.ends_with(".doc");
  const Export exports[] = {{options.report, wordReport ? kWordReport : kWebReport},
                            {options.excel, kExcelTable},
                            {options.xlsx, kExcelTable},  // a workbook by its name
                            {options.cass, kCassFile},
                            {options.graphic, kGraphic}};
  for (const Export& e : exports) {
    if (e.path.empty()) continue;
    if (!document.HoldsData()) {
      std::cerr << "varo-cli: " << e.path << " was not written: no data were read\n";
      continue;
    }
    const Step step(window, ItemText(kOutputFolder, e.item));
    status.Note(WriteOutput(window, e.item, e.path));
  }
#ifdef VARO_CLI_PLOTS
  WritePlots(window, options, [&status](const Outcome& outcome) { status.Note(outcome); });
#endif

  PrintResults(std::cout, window);
  status.Note(RunQualityChecks(options, document, std::cout));
  return status.Code();
}

}  // namespace
}  // namespace varo::cli

int main(int argc, char** argv) {
  using namespace varo::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return kExitOk;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "varo-cli " << varo::kVersionText << '\n' << varo::kLicenceText << '\n';
    return kExitOk;
  }
  std::string error;
  const auto options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "varo-cli: " << error << "\n\n" << kUsage;
    return kExitUsage;
  }
  if (!ExportsSpareInputs(*options, error)) {
    std::cerr << "varo-cli: " << error << '\n';
    return kExitUsage;
  }
  // A file-size limit then shows as a failed write ("File too large"), and
  // an interrupted export leaves no temporary file behind.
  std::signal(SIGXFSZ, SIG_IGN);
  varo::RemoveExportTemporariesOnSignals();
  try {
    return Run(*options);
  } catch (const std::bad_alloc&) {
    std::cerr << "varo-cli: out of memory\n";
    return kExitFile;
  } catch (const std::system_error& e) {  // no thread to be had, for one
    std::cerr << "varo-cli: " << e.what() << '\n';
    return kExitFile;
  }
}
