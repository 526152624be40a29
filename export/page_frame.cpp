// SPDX-License-Identifier: Apache-2.0
#include "export/page_frame.h"

#include "core/language.h"
#include "core/text_characters.h"

namespace varo {

namespace {
// The pages are GBK, or UTF-8 when chosen. Without this a browser guesses
// the encoding and a word processor may take GBK bytes for UTF-8; it comes
// before any text of the page, so that the first text is already read right.
std::string_view CharsetDeclaration() {
  return TextFileEncoding() == FileEncoding::kUtf8
             ? "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
             : "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">";
}
}  // namespace

std::string HtmlPageHead(std::string_view title, DrawingMarkup markup) {
  const bool vml = markup == DrawingMarkup::kVml;
  std::string head = vml ? "<html xmlns:v=\"urn:schemas-microsoft-com:vml\"><head>" : "<html><head>";
  head += CharsetDeclaration();
  head += "<title>";
  head += title;
  head += "</title></head>";
  if (vml) {
    head +=
        "<style>v\\:*{ behavior: url(#default#VML)} o\\:*{ behavior: "
        "url(#default#VML)} .shape{ behavior: url(#default#VML)}</style>";
  }
  head += "<body>\n";
  return head;
}

std::string HtmlTitleParagraph(std::string_view text) {
  std::string paragraph = "<p>　</p><p align=\"center\">";
  paragraph += text;
  paragraph += "</p><p>　</p>\n";
  return paragraph;
}

std::string HtmlPageTail() { return "</body></html>"; }

std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : WithWritableCharacters(text)) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string XmlEscape(std::string_view text) { return HtmlEscape(text); }

}  // namespace varo
