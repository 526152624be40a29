// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pieces of a report page of bordered tables, each under a centred
// caption, written straight into its export file: the GNSS and the
// trigonometric heights' reports are made of them.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "export/export_file.h"

namespace varo {

class ReportPage {
 public:
  explicit ReportPage(ExportFile& out) : out_(out) {}

  void Caption(std::string_view caption) {
    out_.Put("<p align=\"center\"><b>");
    out_.Put(caption);
    out_.Put("</b></p>\n");
  }
  void Header(std::initializer_list<std::string_view> headers) { Header(std::vector<std::string_view>(headers)); }
  void Header(const std::vector<std::string_view>& headers) {
    out_.Put("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\"><thead><tr>");
    for (const std::string_view h : headers) {
      out_.Put("<th>");
      out_.Put(h);
      out_.Put("</th>");
    }
    out_.Put("</tr></thead><tbody>\n");
  }
  // A flagged row is red.
  void Row(bool flagged) { out_.Put(flagged ? "<tr style=\"color:red\">" : "<tr>"); }
  void Cell(std::string_view text) {
    out_.Put("<td>");
    out_.Put(text);
    out_.Put("</td>");
  }
  void EndRow() { out_.Put("</tr>\n"); }
  void EndTable() { out_.Put("</tbody></table>\n"); }
  void Paragraph(std::string_view text) {
    out_.Put("<p align=\"center\">");
    out_.Put(text);
    out_.Put("</p>\n");
  }

 private:
  ExportFile& out_;
};

}  // namespace varo
