// varo-cli: the adjustment workflow without a window.
#include <cmath>
#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_options.h"
#include "cli/headless_window.h"
#include "cli/results_printer.h"
#include "core/text_codec.h"
#include "app/dispatcher.h"
#include "export/export_temporaries.h"

namespace varo::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFile = 2;
constexpr int kExitNotAdjusted = 3;
constexpr int kExitRefused = 4;
constexpr int kExitNoObservations = 5;

// The first problem met decides the exit status; a file that could not be
// read or written decides it over every other.
class ExitStatus {
 public:
  void Note(int code) {
    if (code_ == kExitOk) code_ = code;
  }
  int Code(bool fileErrorSeen) const { return fileErrorSeen ? kExitFile : code_; }

 private:
  int code_ = kExitOk;
};

// A track that was adjusted without a unit-weight standard error (the
// system was singular or had no redundancy, or no frame could be found for
// the approximation) or whose iteration did not converge: the engine has
// said why.
bool AdjustmentFailed(const AdjustmentSummary& summary) {
  return summary.adjusted && (!std::isfinite(summary.m0) || !summary.converged);
}

// The progress line names the step by its navigation item.
class Step {
 public:
  Step(HeadlessWindow& window, int folder, int item) : window_(window) {
    window_.Progress().Begin(ItemText(folder, item));
  }
  ~Step() { window_.Progress().End(); }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

 private:
  HeadlessWindow& window_;
};

void Click(HeadlessWindow& window, int folder, int item) {
  const Step step(window, folder, item);
  OnNavItemClick(window, folder, item);
}

int Run(const Options& options) {
  for (const std::string& converter : MissingConverters())
    std::cerr << "varo-cli: iconv cannot convert " << converter
              << ": text of the files is read as U+FFFD and written as \"?\"\n";
  HeadlessWindow window(options.openExports);
  const WindowDocument& document = window.Document();
  ExitStatus status;
  for (const InputFile& input : options.inputs) {
    ReadOutcome outcome;
    {
      const Step step(window, kComputationFolder, ReadingItem(input.kind));
      outcome = ReadObservationFile(window, input.kind, input.path);
    }
    switch (outcome) {
      case ReadOutcome::kRead:
        break;
      case ReadOutcome::kCannotOpen:
        return kExitFile;
      case ReadOutcome::kNotReady:
        std::cerr << "varo-cli: " << input.path
                  << " was not read: a window reads one planar and one levelling file, and third-party data "
                     "only while one of its tracks is still empty\n";
        return kExitUsage;
      case ReadOutcome::kRefused:
        std::cerr << "varo-cli: " << input.path << ": the file was refused and nothing of it was read\n";
        status.Note(kExitRefused);
        break;
      case ReadOutcome::kNoObservations:
        std::cerr << "varo-cli: " << input.path << ": the file holds no observations\n";
        status.Note(kExitNoObservations);
        break;
    }
  }

  if (options.until != LastStep::kRead) {
    Click(window, kComputationFolder, kApproxCoordinates);
    if (options.until == LastStep::kAdjust) Click(window, kComputationFolder, kAdjustPlanar);
    Click(window, kComputationFolder, kApproxHeights);
    if (options.until == LastStep::kAdjust) Click(window, kComputationFolder, kAdjustLevelling);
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
    const Step step(window, kOutputFolder, e.item);
    WriteOutput(window, e.item, e.path);
  }

  PrintResults(std::cout, window);
  const CNetwork& network = document.network;
  if (AdjustmentFailed(network.planarSummary) || AdjustmentFailed(network.levellingSummary))
    status.Note(kExitNotAdjusted);
  return status.Code(window.FileErrorSeen());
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
