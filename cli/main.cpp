// varo-cli: the adjustment workflow without a window.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/headless_window.h"
#include "cli/results_printer.h"
#include "core/workflow.h"

namespace varo::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFile = 2;

int ReadItemFor(InputKind kind) {
  switch (kind) {
    case InputKind::kPlanar:
      return kReadPlanar;
    case InputKind::kLevelling:
      return kReadLevelling;
    default:
      return kReadPingChaYi;
  }
}

const char* StepName(int folder, int item) {
  static const char* const kComputation[] = {"平面读入", "近似坐标", "平面解算", "高程读入",
                                             "近似高程", "高程解算", "平面展绘", "读平差易数据"};
  static const char* const kOutput[] = {"WORD输出", "网页输出", "EXCEL输出", "CASS坐标文件", "图形输出"};
  return folder == kComputationFolder ? kComputation[item] : kOutput[item];
}

void Click(HeadlessWindow& window, int folder, int item) {
  window.Progress().Begin(StepName(folder, item));
  OnNavItemClick(window, folder, item);
  window.Progress().End();
}

int Run(const Options& options) {
  HeadlessWindow window(options.openExports);
  for (const InputFile& input : options.inputs) {
    window.AnswerNextDialog(input.path);
    Click(window, kComputationFolder, ReadItemFor(input.kind));
    if (window.FileErrorSeen()) return kExitFile;
    if (!window.DialogAnswered()) {
      std::cerr << "varo-cli: " << input.path
                << " was not read: a window reads one planar and one levelling file, and third-party data "
                   "only while one of its tracks is still empty\n";
      return kExitUsage;
    }
  }

  const WorkflowState& state = window.State();
  if (options.until != LastStep::kRead) {
    Click(window, kComputationFolder, kApproxCoordinates);
    if (options.until == LastStep::kAdjust) Click(window, kComputationFolder, kAdjustPlanar);
    Click(window, kComputationFolder, kApproxHeights);
    if (options.until == LastStep::kAdjust) Click(window, kComputationFolder, kAdjustLevelling);
  }

  struct Export {
    const std::string& path;
    int item;
  };
  const bool wordReport = options.report.size() >= 4 && options.report.ends_with(".doc");
  const Export exports[] = {{options.report, wordReport ? kWordReport : kWebReport},
                            {options.excel, kExcelTable},
                            {options.xlsx, kExcelTable},  // a workbook by its name
                            {options.cass, kCassFile},
                            {options.graphic, kGraphic}};
  for (const Export& e : exports) {
    if (e.path.empty()) continue;
    window.AnswerNextDialog(e.path);
    Click(window, kOutputFolder, e.item);
  }

  PrintResults(std::cout, window, state);
  return window.FileErrorSeen() ? kExitFile : kExitOk;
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
  return Run(*options);
}
