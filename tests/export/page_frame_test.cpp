// SPDX-License-Identifier: Apache-2.0
#include "export/page_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text_codec.h"
#include "export/report_table.h"

namespace varo {
namespace {

// Pins the fixed HTML of exported pages character by character: the page head, title paragraph and
// tail, then a table's caption, cells and end. Pieces are compared as whole strings, so a changed
// tag or space needs the same change here. Escaping is tested apart from the cells, through a list
// of cases fed to HtmlEscape.
TEST(PageFrame, PiecesAreExact) {
  // The doubled backslash puts a single one into the page, because a bare colon in a CSS selector
  // would begin a pseudo-class.
  EXPECT_EQ(HtmlPageHead("示例网", DrawingMarkup::kVml),
            "<html xmlns:v=\"urn:schemas-microsoft-com:vml\"><head>"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"><title>示例网</title></head>"
            "<style>v\\:*{ behavior: url(#default#VML)} o\\:*{ behavior: url(#default#VML)} "
            ".shape{ behavior: url(#default#VML)}</style><body>\n");
  EXPECT_EQ(HtmlTitleParagraph("平 差 报 告"),
            "<p>\u3000</p><p align=\"center\">平 差 报 告</p><p>\u3000</p>\n");
  EXPECT_EQ(HtmlTitleParagraph(""), "<p>\u3000</p><p align=\"center\"></p><p>\u3000</p>\n");
  EXPECT_EQ(HtmlPageTail(), "</body></html>");
}

TEST(PageFrame, IdeographicSpaceAndLineEndInTheFile) {
  // U+3000 is A1 A1 in GBK; the line feed is stored as CR LF.
  EXPECT_EQ(EncodeFileText(HtmlTitleParagraph("")),
            "<p>\xA1\xA1</p><p align=\"center\"></p><p>\xA1\xA1</p>\r\n");
}

std::string Cell(std::string_view text, int widthPt) {
  StringSink sink;
  PutHtmlCell(sink, text, widthPt);
  return sink.text;
}

TEST(ReportTable, FragmentsAreExact) {
  EXPECT_EQ(HtmlTableStart("[控制点成果表]"),
            "<p align=\"center\"><span style=\"font-size: 10.5pt; font-family: 宋体\">[控制点成果表]"
            "</span></p>\n<div align=\"center\"><table border=\"1\" cellspacing=\"0\" "
            "cellpadding=\"0\" style=\"border-collapse: collapse; border: medium none\">\n");
  // The bold tags come out unchanged: PutHtmlCell does not escape, so names must go through
  // HtmlEscape first. widthPt reaches only the style; the width attribute stays 64.
  EXPECT_EQ(Cell("<b>点名</b>", 80),
            "<td width=\"64\" height=\"18\" style=\"width: 80pt; border: 1.0pt solid windowtext; "
            "padding-left: 5.4pt; padding-right: 5.4pt; padding-top: 0cm; padding-bottom: 0cm\" "
            "align=\"center\" ><span><b>点名</b></span></td>\n");
  EXPECT_EQ(Cell("-0.125", 100),
            "<td width=\"64\" height=\"18\" style=\"width: 100pt; border: 1.0pt solid windowtext; "
            "padding-left: 5.4pt; padding-right: 5.4pt; padding-top: 0cm; padding-bottom: 0cm\" "
            "align=\"center\" ><span>-0.125</span></td>\n");
  // A long name goes the same way as a short one.
  const std::string longName(300, 'x');
  EXPECT_EQ(Cell(longName, 40),
            "<td width=\"64\" height=\"18\" style=\"width: 40pt; border: 1.0pt solid windowtext; "
            "padding-left: 5.4pt; padding-right: 5.4pt; padding-top: 0cm; padding-bottom: 0cm\" "
            "align=\"center\" ><span>" + longName + "</span></td>\n");
  // The report tests search for this same text to find where the drawing begins.
  EXPECT_EQ(HtmlTableEnd(), "</table><p>\u3000</p><p></div>");
}

// Holds std::string so that a case can contain a NUL character.
struct EscapeCase {
  std::string text;
  std::string escaped;
};

class HtmlEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapeTest, EscapesMarkupCharacters) {
  EXPECT_EQ(HtmlEscape(GetParam().text), GetParam().escaped);
}

// Escaping is not idempotent, as the ready-made entity shows, so apply it once. The NUL case
// passes its length, 3; without it the string would end after Q.
INSTANTIATE_TEST_SUITE_P(
    Names, HtmlEscapeTest,
    testing::Values(EscapeCase{"K1", "K1"}, EscapeCase{"导线点'1", "导线点'1"},
                    EscapeCase{"A&B", "A&amp;B"},
                    EscapeCase{"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
                    EscapeCase{"\"q\"", "&quot;q&quot;"}, EscapeCase{"&amp;", "&amp;amp;"},
                    EscapeCase{"", ""}, EscapeCase{std::string("Q\0A", 3), "Q\uFFFDA"},
                    EscapeCase{"Q\uFFFE\uFFFF", "Q\uFFFD\uFFFD"}, EscapeCase{"a\tb\x1b", "a\tb\uFFFD"}));

}  // namespace
}  // namespace varo
