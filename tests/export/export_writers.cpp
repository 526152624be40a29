// SPDX-License-Identifier: Apache-2.0
#include "export_writers.h"

#include <gtest/gtest.h>

#include "core/text_codec.h"
#include "export/cass_writer.h"
#include "export/excel_writer.h"
#include "export/graphic_writer.h"
#include "export/report_writer.h"
#include "support/test_support.h"

namespace varo::test {

// Holds the table through which tests call the four exports and the helpers that turn their output
// back into comparable strings. A test writes a file through an entry and reads it with
// ReadExportText; the LF text can then go to ReportTableRows or DrawingSvg, which search it as
// plain text, not as parsed HTML. The order of the entries is part of the contract, because the
// golden file cases pick their writer by index.
const ExportWriter kExportWriters[4] = {
    {"Report", WriteReport},
    {"Graphic", WriteGraphic},
    {"Excel", WriteExcel},
    {"Cass", WriteCass},
};

std::string ReadExportText(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  // The pairing is checked on the raw bytes, before decoding and before the carriage returns are
  // dropped below. A lone CR fails as well as a lone LF.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
    } else if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  std::string text = DecodeFileText(bytes);
  std::string lf;
  lf.reserve(text.size());
  for (const char c : text)
    if (c != '\r') lf += c;
  return lf;
}

std::vector<std::vector<std::string>> ReportTableRows(const std::string& html, const std::string& caption) {
  std::vector<std::vector<std::string>> rows;
  const size_t start = html.find(caption);
  if (start == std::string::npos) return rows;
  const size_t end = html.find("</table>", start);
  const std::string_view table = std::string_view(html).substr(start, end - start);
  constexpr std::string_view kCellTextStart = "><span>";
  constexpr std::string_view kCellTextEnd = "</span></td>";
  for (size_t row = table.find("<tr>"); row != std::string_view::npos; row = table.find("<tr>", row + 1)) {
    const size_t rowEnd = table.find("</tr>", row);
    std::vector<std::string> cells;
    // npos is the largest size_t, so the loop also ends when no further cell exists, even if the
    // row has no closing tag.
    for (size_t cell = table.find(kCellTextStart, row); cell < rowEnd;
         cell = table.find(kCellTextStart, cell + 1)) {
      const size_t textStart = cell + kCellTextStart.size();
      cells.emplace_back(table.substr(textStart, table.find(kCellTextEnd, textStart) - textStart));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::string DrawingSvg(const std::string& page) {
  constexpr std::string_view kStart = "src=\"data:image/svg+xml,";
  const size_t start = page.find(kStart);
  if (start == std::string::npos) return "";
  const size_t dataStart = start + kStart.size();
  const size_t end = page.find('"', dataStart);
  EXPECT_NE(end, std::string::npos) << "the data URL is not closed";
  const std::string_view data = std::string_view(page).substr(dataStart, end - dataStart);
  std::string svg;
  for (size_t i = 0; i < data.size(); ++i) {
    // "%3C" becomes the byte 0x3C, '<': two digits are read here and the loop steps over the last
    // one. A '%' without two characters after it is copied as it stands.
    if (data[i] == '%' && i + 2 < data.size()) {
      svg += static_cast<char>(std::stoi(std::string(data.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      svg += data[i];
    }
  }
  return svg;
}

}  // namespace varo::test
