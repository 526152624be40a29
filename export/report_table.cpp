// SPDX-License-Identifier: Apache-2.0
#include "export/report_table.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "core/number_text.h"
#include "core/texts.h"

namespace varo {

std::string HtmlTableStart(std::string_view caption) {
  std::string start = "<p align=\"center\"><span style=\"font-size: 10.5pt; font-family: ";
  start += FixedText(TextId::kReportFontFamily);
  start += "\">";
  start += caption;
  start +=
      "</span></p>\n<div align=\"center\"><table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
      "style=\"border-collapse: collapse; border: medium none\">\n";
  return start;
}

void PutHtmlCell(TextSink& out, std::string_view text, int widthPt) {
  constexpr std::string_view kStart = "<td width=\"64\" height=\"18\" style=\"width: ";
  constexpr std::string_view kStyle =
      "pt; border: 1.0pt solid windowtext; padding-left: 5.4pt; padding-right: 5.4pt; "
      "padding-top: 0cm; padding-bottom: 0cm\" align=\"center\" ><span>";
  constexpr std::string_view kEnd = "</span></td>\n";
  constexpr std::size_t kWidthDigits = 12;
  // The cell is put in one piece: a report has millions of them.
  char cell[kStart.size() + kWidthDigits + kStyle.size() + kEnd.size() + 64];
  if (text.size() > sizeof cell - (kStart.size() + kWidthDigits + kStyle.size() + kEnd.size())) {
    out.Put(kStart);
    out.Put(FormatInt(widthPt));
    out.Put(kStyle);
    out.Put(text);
    out.Put(kEnd);
    return;
  }
  char* at = std::copy(kStart.begin(), kStart.end(), cell);
  at = std::to_chars(at, at + kWidthDigits, widthPt).ptr;
  at = std::copy(kStyle.begin(), kStyle.end(), at);
  at = std::copy(text.begin(), text.end(), at);
  at = std::copy(kEnd.begin(), kEnd.end(), at);
  out.Put(std::string_view(cell, static_cast<std::size_t>(at - cell)));
}

std::string HtmlTableEnd() { return "</table><p>　</p><p></div>"; }

}  // namespace varo
