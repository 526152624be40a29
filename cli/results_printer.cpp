// SPDX-License-Identifier: Apache-2.0
#include "cli/results_printer.h"

#include <string>
#include <string_view>

#include "core/number_text.h"
#include "core/text_characters.h"
#include "core/texts.h"
#include "export/table_values.h"

namespace varo::cli {

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void PrintHeader(std::ostream& out, const std::vector<std::string>& headers) {
  for (size_t i = 0; i < headers.size(); ++i) out << (i == 0 ? "" : "\t") << Trimmed(headers[i]);
  out << '\n';
}

// The planar adjustment iterates; its summary says how often, and that its
// results are not final when the corrections did not vanish.
// An m0 that could not be told, and a redundancy below zero (fewer
// observations than unknowns: none to tell m0 from), say "无", as every
// output says of a value that does not exist.
void PrintSummary(std::ostream& out, const char* track, const AdjustmentSummary& summary, double m0,
                  std::string_view unit) {
  const std::string shownM0 = IsShownValue(m0) ? FormatFixed(m0, 3) + std::string(unit) : std::string(kNoValueWord);
  const std::string redundancy = summary.redundancy >= 0 ? FormatInt(summary.redundancy) : std::string(kNoValueWord);
  out << Text(TextId::kCliSummary, track, shownM0, redundancy, summary.unknowns, summary.observations);
  if (summary.iterations > 0)
    out << Text(summary.converged ? TextId::kCliIterations : TextId::kCliIterationsNotConverged, summary.iterations);
  out << '\n';
}

}  // namespace

void PrintResults(std::ostream& out, const HeadlessWindow& window) {
  PrintHeader(out, window.PointHeaders());
  const WindowDocument& document = window.Document();
  const AdjustedNetwork adjusted = document.Adjusted();
  const std::vector<TableRow> rows =
      document.HasTable(ResultTable::kPoint) ? BuildPointRows(adjusted) : std::vector<TableRow>{};
  for (const TableRow& row : rows) {
    for (size_t i = 0; i < row.cells.size(); ++i)
      out << (i == 0 ? "" : "\t")
          << (i > 0 && ShowsNoFiniteNumber(row.cells[i]) ? "" : WithWritableCharacters(row.cells[i]))
          << (row.given[i] ? "*" : "");
    out << '\n';
  }
  if (document.planar == TrackState::kAdjusted) {
    const AdjustmentSummary& summary = adjusted.PlanarSummary();
    PrintSummary(out, FixedText(TextId::kCliPlanarAdjustment), summary, summary.m0, "″");
  }
  if (document.levelling == TrackState::kAdjusted) {
    const AdjustmentSummary& summary = adjusted.LevellingSummary();
    PrintSummary(out, FixedText(TextId::kCliLevellingAdjustment), summary, summary.m0 * 1000, "mm");
  }
}

}  // namespace varo::cli
