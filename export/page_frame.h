#pragma once
// The pieces that open and close every exported HTML page. The page declares
// its encoding (GBK) in its head, and the vector markup language under the
// prefix v for the network drawing.
#include <string>
#include <string_view>

namespace varo {

std::string HtmlPageHead(std::string_view title);
// An empty paragraph, the centred text, another empty paragraph.
std::string HtmlTitleParagraph(std::string_view text);
std::string HtmlPageTail();

// Point names and titles come from data files; escaping &, <, > and " keeps
// them from putting markup into a page that a browser opens.
std::string HtmlEscape(std::string_view text);

}  // namespace varo
