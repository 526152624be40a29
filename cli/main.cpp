// SPDX-License-Identifier: Apache-2.0
// varo-cli: the adjustment workflow without a window.
#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_options.h"
#include "cli/gnss_run.h"
#include "cli/language_options.h"
#include "cli/main_stack.h"
#include "cli/run.h"
#include "core/version.h"
#include "export/export_temporaries.h"

int main(int argc, char** argv) {
  using namespace varo::cli;
  MapMainThreadStack();
  std::vector<std::string> args(argv + 1, argv + argc);
  {
    std::string error;
    const auto language = TakeLanguageOptions(args, varo::LanguageOfEnvironment(), error);
    if (!language) {
      std::cerr << "varo-cli: " << error << "\n\n" << Usage();
      return kExitUsage;
    }
    varo::SetTextLanguage(language->language);
    varo::SetFileEncoding(language->encoding);
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << Usage();
    return kExitOk;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "varo-cli " << varo::kVersionText << '\n' << varo::kLicenceText << '\n';
    return kExitOk;
  }
  // The GNSS track runs on its own: it shares no window with the others.
  if (AsksForGnss(args)) return RunGnss(args, std::cout, std::cerr);
  std::string error;
  const auto options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "varo-cli: " << error << "\n\n" << Usage();
    return kExitUsage;
  }
  if (!ExportsSpareInputs(*options, error) || !ExportsNameDistinctFiles(*options, error)) {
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
