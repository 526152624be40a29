// SPDX-License-Identifier: Apache-2.0
#include "core/text_codec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace varo {
namespace {

TEST(DecodeFileText, GbkIsTheDefault) {
  // "导线点A1" in GBK.
  EXPECT_EQ(DecodeFileText("\xB5\xBC\xCF\xDF\xB5\xE3" "A1"), "导线点A1");
  // Code page 936 has the euro sign at 0x80, which GB18030 lacks.
  EXPECT_EQ(DecodeFileText("\x80"), "€");
  EXPECT_EQ(DecodeFileText("K1,3320.118\r\n"), "K1,3320.118\r\n");
}

TEST(DecodeFileText, ShortGbkNamesThatAreValidTwoByteUtf8StayGbk) {
  // "石" is CA AF and "史" CA B7 in GBK: both pairs are also well-formed
  // two-byte UTF-8 (U+02AF, U+02B7). A file of such names is still GBK.
  const std::string gbk = "\xCA\xAF\r\n\xCA\xB7,1.0\r\n";
  EXPECT_EQ(DecodeFileText(gbk), "石\r\n史,1.0\r\n");
}

TEST(DecodeFileText, Utf8ByContentOrByteOrderMark) {
  EXPECT_EQ(DecodeFileText("导线点,1,2\n"), "导线点,1,2\n");
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF" "K1,1\n"), "K1,1\n");
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF" "\xFF" "A"), "\uFFFD" "A");
}

TEST(DecodeFileText, NeverFailsAndStopsAtCtrlZ) {
  EXPECT_EQ(DecodeFileText("A\xFF" "B"), "A\uFFFD" "B");
  EXPECT_EQ(DecodeFileText("A\xB5"), "A\uFFFD");  // lead byte cut off at the end
  EXPECT_EQ(DecodeFileText("A\x1A" "B,1\n"), "A");
  EXPECT_EQ(DecodeFileText(std::string("A\0B", 3)), std::string("A\0B", 3));
  EXPECT_EQ(DecodeFileText(""), "");
}

TEST(EncodeFileText, WritesUtf8WithCrLfWhenAsked) {
  EXPECT_EQ(EncodeFileText("点名\tX\n", FileEncoding::kUtf8), "点名\tX\r\n");
  EXPECT_EQ(EncodeFileText("a\xFF\n\nb°", FileEncoding::kUtf8), "a?\r\n\r\nb°");
  EXPECT_EQ(EncodeFileText("点名\n", FileEncoding::kGbk), EncodeFileText("点名\n"));
}

TEST(EncodeFileText, WritesGbkWithCrLf) {
  EXPECT_EQ(EncodeFileText("点名\tX\n"), "\xB5\xE3\xC3\xFB\tX\r\n");
  EXPECT_EQ(EncodeFileText("°″　€"), "\xA1\xE3\xA1\xE5\xA1\xA1\x80");
  // U+0100 is not in GBK: GB18030 four-byte form.
  EXPECT_EQ(EncodeFileText("Ā"), "\x81\x30\x8B\x38");
  EXPECT_EQ(EncodeFileText("A\xFF" "B"), "A?B");
}

TEST(EncodeFileText, RoundTripsThroughTheReader) {
  const std::string text = "平 差 报 告\n[控制点成果表]\n导线点-12.345\n";
  std::string expected = "平 差 报 告\r\n[控制点成果表]\r\n导线点-12.345\r\n";
  EXPECT_EQ(DecodeFileText(EncodeFileText(text)), expected);
}

TEST(ReadTextFile, ReportsWhyAFileCannotBeRead) {
  test::TempDir dir;
  std::string text, reason;
  EXPECT_FALSE(ReadTextFile(dir.Path("missing.txt"), text, reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_FALSE(ReadTextFile(dir.Path(""), text, reason));
  EXPECT_EQ(reason, "Is a directory");
  ASSERT_TRUE(ReadTextFile(dir.Write("a.txt", "\xB5\xE3"), text, reason));
  EXPECT_EQ(text, "点");
}

// Input that would never end, block for ever, or not fit in memory is refused
// without waiting and without reading it; the text given before stays.
TEST(ReadTextFile, OnlyARegularFileOfASensibleSizeIsRead) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);  // no writer: opening it would wait
  const int sparse = ::open(dir.Path("sparse.txt").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(sparse, 0);
  ASSERT_EQ(::ftruncate(sparse, off_t{4} << 30), 0);  // 4 GiB of nothing on disk
  ::close(sparse);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir.Path("pipe"), "Not a regular file"},
      {"/dev/zero", "Not a regular file"},
      {dir.Path("sparse.txt"), "File too large (more than 1 GiB)"},
  };
  for (const auto& c : cases) {
    std::string text = "before", reason;
    EXPECT_FALSE(ReadTextFile(c.path, text, reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_EQ(text, "before");
  }
}

TEST(DecodeFileText, ReadsUtf16AfterItsByteOrderMark) {
  // "K1,水准\n" in both byte orders, then a lone trailing byte.
  const std::string little("\xFF\xFEK\0001\000,\000\x34\x6C\xC6\x51\n\000", 14);
  const std::string big("\xFE\xFF\000K\0001\000,\x6C\x34\x51\xC6\000\n", 14);
  EXPECT_EQ(DecodeFileText(little), "K1,水准\n");
  EXPECT_EQ(DecodeFileText(big), "K1,水准\n");
  EXPECT_EQ(DecodeFileText(little + "A"), "K1,水准\n\xEF\xBF\xBD");
  EXPECT_EQ(DecodeFileText(std::string("\xFF\xFEK\000\x1A\000B\000", 8)), "K");  // Ctrl-Z ends the text
}

// Without a byte-order mark the NULs in every other byte tell UTF-16 and
// its byte order; a stray NUL in GBK text does not.
TEST(DecodeFileText, ReadsUtf16WithoutByteOrderMarkByItsNuls) {
  const std::string little("K\0001\000,\000\x34\x6C\xC6\x51\n\000", 12);
  EXPECT_EQ(DecodeFileText(little), "K1,水准\n");
  const std::string big("\000K\0001\000,\x6C\x34\x51\xC6\000\n", 12);
  EXPECT_EQ(DecodeFileText(big), "K1,水准\n");
  const std::string gbkWithANul("K1,3320.118\000\r\n", 14);
  EXPECT_EQ(DecodeFileText(gbkWithANul).substr(0, 5), "K1,33");
}

TEST(MissingConverters, NoneOnThisSystem) { EXPECT_EQ(MissingConverters(), std::vector<std::string>{}); }

}  // namespace
}  // namespace varo
