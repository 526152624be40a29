#include "export/page_frame.h"

namespace varo {

namespace {
// The pages are GBK. Without this a browser guesses the encoding and a word
// processor may take the bytes for UTF-8; it comes before any text of the
// page, so that the first text is already read right.
constexpr std::string_view kCharsetDeclaration =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">";
}  // namespace

std::string HtmlPageHead(std::string_view title, DrawingMarkup markup) {
  const bool vml = markup == DrawingMarkup::kVml;
  std::string head = vml ? "<html xmlns:v=\"urn:schemas-microsoft-com:vml\"><head>" : "<html><head>";
  head += kCharsetDeclaration;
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
  for (const char c : text) {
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

std::string XmlEscape(std::string_view text) {
  constexpr std::string_view kReplacement = "\uFFFD";
  const std::string escaped = HtmlEscape(text);
  std::string xml;
  xml.reserve(escaped.size());
  for (size_t i = 0; i < escaped.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(escaped[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      xml += kReplacement;
    } else if (c == 0xEF && escaped.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < escaped.size() &&
               (escaped[i + 2] == '\xBE' || escaped[i + 2] == '\xBF')) {
      xml += kReplacement;  // U+FFFE or U+FFFF
      i += 2;
    } else {
      xml += escaped[i];
    }
  }
  return xml;
}

}  // namespace varo
