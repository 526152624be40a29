// SPDX-License-Identifier: Apache-2.0
#include "cli/cli_options.h"

#include <utility>

#include "core/file_identity.h"
#include "export/workbook_writer.h"

namespace varo::cli {

namespace {
std::optional<LevellingGrade> LevellingGradeNamed(const std::string& name) {
  for (const LevellingGrade grade :
       {LevellingGrade::kSecond, LevellingGrade::kThird, LevellingGrade::kFourth, LevellingGrade::kUngraded}) {
    if (name == GradeName(grade)) return grade;
  }
  if (name == "second") return LevellingGrade::kSecond;
  if (name == "third") return LevellingGrade::kThird;
  if (name == "fourth") return LevellingGrade::kFourth;
  if (name == "ungraded") return LevellingGrade::kUngraded;
  return std::nullopt;
}
}  // namespace

const char* const kUsage =
    "Usage: varo-cli [FILE] [--planar FILE] [--levelling FILE] [--pcy FILE]...\n"
    "                [--until read|approx|adjust]\n"
    "                [--report FILE.htm|FILE.doc] [--graphic FILE] [--excel FILE] [--xlsx FILE.xlsx]\n"
    "                [--cass FILE] [--open]\n"
    "                [--qc] [--snoop] [--qc-report FILE.htm] [--grade 二等|三等|四等|等外]\n"
    "                [--plot-pdf FILE] [--plot-svg FILE] [--plot-png FILE]\n"
    "                [--plot-page A3|A4|A5|B5|Letter|Legal] [--plot-orientation landscape|portrait]\n"
    "       varo-cli --help | --version\n"
    "\n"
    "Reads the observation files in the order given into one network (a FILE\n"
    "without its kind is read as the kind its content shows), computes\n"
    "approximate values and adjusts each track that holds data (or stops after\n"
    "the step named by --until), writes the exports asked for, and prints the\n"
    "results table. --qc prints the global test of each adjustment and the\n"
    "observations whose w-test fails (|w| > 3.29), --snoop leaves them out one at a\n"
    "time, the worst first, and adjusts again, --qc-report writes the quality\n"
    "report; --grade sets the levelling grade of the misclosure tolerances and of\n"
    "the a-priori precision of height differences (四等 by default; second, third,\n"
    "fourth and ungraded also name them). A window reads one planar and one levelling file; third-party\n"
    "data files (--pcy) may follow one another while a track is still empty.\n"
    "Exit status: 0 done, 1 usage error, 2 a file could not be read or written\n"
    "(or memory ran out), 3 a network could not be adjusted (a singular system,\n"
    "no redundancy, an iteration that did not converge, no frame for its\n"
    "approximate coordinates), 4 a data file was refused (a third-party file of an\n"
    "unsupported or missing format, unusable a-priori standard errors), 5 a data\n"
    "file holds no observations, 6 the result is incomplete: points that could\n"
    "not be placed (a part of the network without a frame of its own, a point\n"
    "no observation reaches) took no part. The outputs that can be written are written all\n"
    "the same. When several apply, 2 wins, otherwise the first met.\n";

namespace {

bool IsPlotOption(const std::string& arg) {
  return arg == "--plot-pdf" || arg == "--plot-svg" || arg == "--plot-png" || arg == "--plot-page" ||
         arg == "--plot-orientation";
}

// --plot-pdf, --plot-svg, --plot-png, --plot-page, --plot-orientation.
bool TakePlotOption(Options& options, const std::string& arg, const std::string& value, std::string& error) {
#ifndef VARO_CLI_PLOTS
  static_cast<void>(options);
  static_cast<void>(value);
  error = arg + " is not available: varo-cli was built without Qt";
  return false;
#else
  if (arg == "--plot-pdf") {
    options.plotPdf = value;
  } else if (arg == "--plot-svg") {
    options.plotSvg = value;
  } else if (arg == "--plot-png") {
    options.plotPng = value;
  } else if (arg == "--plot-page") {
    const auto size = plot::PageSizeNamed(value);
    if (!size) {
      error = "--plot-page takes A3, A4, A5, B5, Letter or Legal";
      return false;
    }
    options.plotPage.size = *size;
  } else {
    if (value != "landscape" && value != "portrait") {
      error = "--plot-orientation takes landscape or portrait";
      return false;
    }
    options.plotPage.portrait = value == "portrait";
  }
  return true;
#endif
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A file without its kind; after "--", also one whose name starts with "-".
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (arg.empty()) {
        error = "an observation file needs a name that is not empty";
        return std::nullopt;
      }
      options.inputs.push_back({std::nullopt, arg});
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    const std::string* v = nullptr;
    if (arg == "--open" || arg == "--qc" || arg == "--snoop") {
      (arg == "--open" ? options.openExports : arg == "--qc" ? options.qc : options.snoop) = true;
      continue;
    }
    const std::optional<ObservationKind> kind = ObservationKindOfOption(arg);
    if (!kind && arg != "--until" && arg != "--report" && arg != "--graphic" && arg != "--excel" && arg != "--xlsx" &&
        arg != "--cass" && arg != "--qc-report" && arg != "--grade" && !IsPlotOption(arg)) {
      error = "unknown argument: " + arg;
      return std::nullopt;
    }
    if ((v = value()) == nullptr) return std::nullopt;
    if (v->empty()) {
      error = arg + " needs a value that is not empty";
      return std::nullopt;
    }
    if (kind) {
      options.inputs.push_back({*kind, *v});
    } else if (arg == "--until") {
      if (*v == "read") {
        options.until = LastStep::kRead;
      } else if (*v == "approx") {
        options.until = LastStep::kApprox;
      } else if (*v == "adjust") {
        options.until = LastStep::kAdjust;
      } else {
        error = "--until takes read, approx or adjust";
        return std::nullopt;
      }
    } else if (arg == "--report") {
      options.report = *v;
    } else if (arg == "--graphic") {
      options.graphic = *v;
    } else if (arg == "--excel") {
      options.excel = *v;
    } else if (IsPlotOption(arg)) {
      if (!TakePlotOption(options, arg, *v, error)) return std::nullopt;
    } else if (arg == "--xlsx") {
      if (!IsWorkbookName(*v)) {
        error = "--xlsx needs a file name ending in .xlsx";
        return std::nullopt;
      }
      options.xlsx = *v;
    } else if (arg == "--qc-report") {
      options.qcReport = *v;
    } else if (arg == "--grade") {
      const std::optional<LevellingGrade> grade = LevellingGradeNamed(*v);
      if (!grade) {
        error = "--grade takes 二等, 三等, 四等 or 等外 (second, third, fourth, ungraded)";
        return std::nullopt;
      }
      options.grade = *grade;
    } else {
      options.cass = *v;
    }
  }
  if (options.inputs.empty()) {
    error = "no observation file given";
    return std::nullopt;
  }
  return options;
}

bool ExportsSpareInputs(const Options& options, std::string& error) {
  const std::pair<const char*, const std::string*> exports[] = {{"--report", &options.report},
                                                                {"--graphic", &options.graphic},
                                                                {"--excel", &options.excel},
                                                                {"--xlsx", &options.xlsx},
                                                                {"--cass", &options.cass},
                                                                {"--qc-report", &options.qcReport},
                                                                {"--plot-pdf", &options.plotPdf},
                                                                {"--plot-svg", &options.plotSvg},
                                                                {"--plot-png", &options.plotPng}};
  for (const auto& [option, path] : exports) {
    if (path->empty()) continue;
    for (const InputFile& input : options.inputs) {
      if (!IsSameFile(*path, input.path)) continue;
      error = std::string(option) + " " + *path + " is the observation file " + input.path +
              ": the export would replace it";
      return false;
    }
  }
  return true;
}

}  // namespace varo::cli
