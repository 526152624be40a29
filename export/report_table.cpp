#include "export/report_table.h"

#include "core/number_text.h"

namespace varo {

std::string HtmlTableStart(std::string_view caption) {
  std::string start = "<p align=\"center\"><span style=\"font-size: 10.5pt; font-family: 宋体\">";
  start += caption;
  start +=
      "</span></p>\n<div align=\"center\"><table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
      "style=\"border-collapse: collapse; border: medium none\">\n";
  return start;
}

void PutHtmlCell(TextSink& out, std::string_view text, int widthPt) {
  out.Put("<td width=\"64\" height=\"18\" style=\"width: ");
  out.Put(FormatInt(widthPt));
  out.Put(
      "pt; border: 1.0pt solid windowtext; padding-left: 5.4pt; padding-right: 5.4pt; "
      "padding-top: 0cm; padding-bottom: 0cm\" align=\"center\" ><span>");
  out.Put(text);
  out.Put("</span></td>\n");
}

std::string HtmlTableEnd() { return "</table><p>　</p><p></div>"; }

}  // namespace varo
