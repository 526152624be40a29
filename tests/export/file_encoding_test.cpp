// SPDX-License-Identifier: Apache-2.0
// The encoding chosen for text files: the reviewed GBK files of the sample
// network, read back as text, are the UTF-8 files byte for byte, but for the
// pages' charset and the byte-order mark of the spreadsheet table; the CASS
// file stays GBK, and the files for other programs stay as they are.
#include <gtest/gtest.h>

#include <string>

#include "core/language.h"
#include "core/text_codec.h"
#include "export/csv_results_writer.h"
#include "export/json_results_writer.h"
#include "export/landxml_writer.h"
#include "export_writers.h"
#include "sample_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(FileEncoding, Utf8FilesHoldTheTextOfTheGbkFiles) {
  struct Case {
    const char* golden;
    int writer;  // index into kExportWriters
    const char* prefix;
  };
  for (const Case& c : {Case{"sample_report.htm", 0, ""}, Case{"sample_report.doc", 0, ""},
                        Case{"sample_graphic.htm", 1, ""}, Case{"sample.xls", 2, "\xEF\xBB\xBF"}}) {
    SCOPED_TRACE(c.golden);
    CNetwork network;
    const AdjustedNetwork sample = test::BuildSampleNetwork(network);
    test::TempDir dir;
    const std::string path = dir.Path(c.golden);
    {
      const test::EncodingScope utf8(FileEncoding::kUtf8);
      const Outcome status = test::kExportWriters[c.writer].write(sample, path);
      ASSERT_TRUE(status) << status.message;
    }
    const std::string gbk = test::ReadBytes(test::TestDataPath(std::string("export/") + c.golden));
    ASSERT_NE(gbk.find("\r\n"), std::string::npos);
    const std::string expected =
        c.prefix + Replaced(DecodeFileText(gbk), "charset=gbk\">", "charset=utf-8\">");
    EXPECT_EQ(test::ReadBytes(path), expected);
  }
}

TEST(FileEncoding, TheCassFileStaysGbk) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  const std::string path = dir.Path("sample.dat");
  {
    const test::EncodingScope utf8(FileEncoding::kUtf8);
    ASSERT_TRUE(test::kExportWriters[3].write(sample, path));
  }
  EXPECT_EQ(test::ReadBytes(path), test::ReadBytes(test::TestDataPath("export/sample.dat")));
}

}  // namespace
}  // namespace varo

namespace varo {
namespace {

// Files for other programs are read by programs: they are the same in every
// language and encoding.
TEST(FilesForPrograms, AreTheSameInEveryLanguage) {
  using Writer = Outcome (*)(const AdjustedNetwork&, const std::string&, const Feedback&);
  struct Case {
    const char* file;
    Writer write;
  };
  for (const Case& c : {Case{"r.json", WriteJsonResults}, Case{"p.csv", WriteCsvPoints},
                        Case{"o.csv", WriteCsvObservations}, Case{"r.xml", WriteLandXml}}) {
    SCOPED_TRACE(c.file);
    CNetwork network;
    const AdjustedNetwork sample = test::BuildSampleNetwork(network);
    test::TempDir dir;
    const std::string chinese = dir.Path(std::string("zh-") + c.file);
    const std::string english = dir.Path(std::string("en-") + c.file);
    ASSERT_TRUE(c.write(sample, chinese, NoFeedback()));
    Outcome written;
    {
      const test::LanguageScope inEnglish(Language::kEnglish);
      const test::EncodingScope utf8(FileEncoding::kUtf8);
      written = c.write(sample, english, NoFeedback());
    }
    ASSERT_TRUE(written) << written.message;
    EXPECT_EQ(test::ReadBytes(english), test::ReadBytes(chinese));
  }
}

}  // namespace
}  // namespace varo
