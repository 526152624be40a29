#include "cli/cli_options.h"

#include <utility>

#include "core/file_identity.h"
#include "export/workbook_writer.h"

namespace varo::cli {

const char* const kUsage =
    "Usage: varo-cli [FILE] [--planar FILE] [--levelling FILE] [--pcy FILE]...\n"
    "                [--until read|approx|adjust]\n"
    "                [--report FILE.htm|FILE.doc] [--graphic FILE] [--excel FILE] [--xlsx FILE.xlsx]\n"
    "                [--cass FILE] [--open]\n"
    "       varo-cli --help | --version\n"
    "\n"
    "Reads the observation files in the order given into one network (a FILE\n"
    "without its kind is read as the kind its content shows), computes\n"
    "approximate values and adjusts each track that holds data (or stops after\n"
    "the step named by --until), writes the exports asked for, and prints the\n"
    "results table. A window reads one planar and one levelling file; third-party\n"
    "data files (--pcy) may follow one another while a track is still empty.\n"
    "Exit status: 0 done, 1 usage error, 2 a file could not be read or written\n"
    "(or memory ran out), 3 a network could not be adjusted (a singular system,\n"
    "no redundancy, an iteration that did not converge, no frame for its\n"
    "approximate coordinates), 4 a data file was refused (a third-party file of an\n"
    "unsupported or missing format, unusable a-priori standard errors), 5 a data\n"
    "file holds no observations. The outputs that can be written are written all\n"
    "the same. When several apply, 2 wins, otherwise the first met.\n";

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
    if (arg == "--open") {
      options.openExports = true;
      continue;
    }
    const std::optional<ObservationKind> kind = ObservationKindOfOption(arg);
    if (!kind && arg != "--until" && arg != "--report" && arg != "--graphic" && arg != "--excel" && arg != "--xlsx" &&
        arg != "--cass") {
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
    } else if (arg == "--xlsx") {
      if (!IsWorkbookName(*v)) {
        error = "--xlsx needs a file name ending in .xlsx";
        return std::nullopt;
      }
      options.xlsx = *v;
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
                                                                {"--cass", &options.cass}};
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
