// SPDX-License-Identifier: Apache-2.0
#include "cli/results_printer.h"

#include <string>
#include <string_view>

#include "core/number_text.h"
#include "core/text_characters.h"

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
void PrintSummary(std::ostream& out, const char* track, const AdjustmentSummary& summary, const std::string& m0) {
  out << track << ": m0 = " << m0 << "  多余观测数 = " << summary.redundancy << "  未知数个数 = " << summary.unknowns
      << "  观测值个数 = " << summary.observations;
  if (summary.iterations > 0) out << "  迭代次数 = " << summary.iterations << (summary.converged ? "" : "（未收敛）");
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
    PrintSummary(out, "平面网平差", summary, Fixed3(summary.m0) + "″");
  }
  if (document.levelling == TrackState::kAdjusted) {
    const AdjustmentSummary& summary = adjusted.LevellingSummary();
    PrintSummary(out, "水准网平差", summary, Fixed3(summary.m0 * 1000) + "mm");
  }
}

}  // namespace varo::cli
