// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pieces that open and close every exported HTML page. The page declares
// its encoding (GBK) in its head; a page that draws in VML also declares that
// markup under the prefix v.
#include <string>
#include <string_view>

#include "export/drawing_markup.h"

namespace varo {

std::string HtmlPageHead(std::string_view title, DrawingMarkup markup);
// An empty paragraph, the centred text, another empty paragraph.
std::string HtmlTitleParagraph(std::string_view text);
std::string HtmlPageTail();

// Point names and titles come from data files; escaping &, <, > and " keeps
// them from putting markup into a page that a browser opens. A character
// that neither HTML nor XML allows — a control character other than tab,
// line feed and carriage return, or a noncharacter such as U+FFFE — would
// make an XML document unreadable, so it becomes U+FFFD.
std::string HtmlEscape(std::string_view text);

// The same for text in an XML document (the SVG drawing).
std::string XmlEscape(std::string_view text);

}  // namespace varo
