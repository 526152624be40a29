// SPDX-License-Identifier: Apache-2.0
#pragma once
// The four export writers behind one signature, for tests that treat them
// alike.
#include <ostream>
#include <string>
#include <vector>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/adjusted_network.h"

namespace varo::test {

struct ExportWriter {
  const char* name;
  Outcome (*writeWatched)(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback);
  Outcome write(const AdjustedNetwork& adjusted, const std::string& path) const {
    return writeWatched(adjusted, path, NoFeedback());
  }
};

extern const ExportWriter kExportWriters[4];

inline void PrintTo(const ExportWriter& writer, std::ostream* out) { *out << writer.name; }

// The text of a written file back as UTF-8 with LF line ends; fails the
// calling test when a line feed comes without its carriage return.
std::string ReadExportText(const std::string& path);

// The cell texts of the table under caption in a report, row by row (the
// header row first).
std::vector<std::vector<std::string>> ReportTableRows(const std::string& html, const std::string& caption);

// The SVG document of the drawing's image in a page (its data URL decoded),
// or "" when the page has none.
std::string DrawingSvg(const std::string& page);

}  // namespace varo::test
