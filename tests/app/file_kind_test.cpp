// The kind of an observation file, told from its content.
#include "app/file_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text_codec.h"
#include "support/test_support.h"

namespace varo {
namespace {

struct TextCase {
  const char* name;
  const char* text;
  FileKind kind;
};

TEST(FileKindTest, ToldFromText) {
  const TextCase cases[] = {
      {"precision line", "1.5,2.0,2.0\nA,1,2\n", FileKind::kPlanar},
      {"precision line with spaces and CR LF", " 1.5 , 2 ,2e0\r\nA,1,2\r\n", FileKind::kPlanar},
      {"signed and bare fractions", "-.5,+2.,3\n", FileKind::kPlanar},
      {"known height line", "BM1,45.372\nBM1,导1,2.5265,1.2\n", FileKind::kLevelling},
      {"two numbers", "1.5,2.0\n", FileKind::kLevelling},
      {"four numbers", "1.5,2.0,2.0,3\n", FileKind::kLevelling},
      {"three fields, one a name", "1.5,A,2.0\n", FileKind::kLevelling},
      {"empty field", "1.5,,2.0\n", FileKind::kLevelling},
      {"empty file", "", FileKind::kLevelling},
      {"station section", "1.5,2.0,2.0\n[STATION]\n", FileKind::kPingChaYi},
      {"observation section", "[OBSER]\n", FileKind::kPingChaYi},
      {"format line", "[NET]\nFormat:6\n", FileKind::kPingChaYi},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TellFileKind(c.text), c.kind);
  }
}

// The bundled examples and the GBK fixtures, read as the programs read them.
TEST(FileKindTest, ToldFromGbkFiles) {
  const std::pair<std::string, FileKind> cases[] = {
      {test::ExamplePath("导线网.txt"), FileKind::kPlanar},
      {test::ExamplePath("水准网.txt"), FileKind::kLevelling},
      {test::ExamplePath("平差易数据.txt"), FileKind::kPingChaYi},
      {test::TestDataPath("input/planar_gbk.txt"), FileKind::kPlanar},
      {test::TestDataPath("input/levelling_gbk.txt"), FileKind::kLevelling},
      {test::TestDataPath("input/pingchayi_gbk.txt"), FileKind::kPingChaYi},
  };
  for (const auto& [path, kind] : cases) {
    SCOPED_TRACE(path);
    std::string text, reason;
    ASSERT_TRUE(ReadTextFile(path, text, reason)) << reason;
    EXPECT_EQ(TellFileKind(text), kind);
  }
}

// The recent-file list keeps kinds under these names.
TEST(FileKindTest, NamesReadBack) {
  for (FileKind kind : {FileKind::kPlanar, FileKind::kLevelling, FileKind::kPingChaYi}) {
    FileKind back = kind == FileKind::kPlanar ? FileKind::kLevelling : FileKind::kPlanar;
    ASSERT_TRUE(FileKindFromName(FileKindName(kind), back));
    EXPECT_EQ(back, kind);
  }
  FileKind untouched = FileKind::kLevelling;
  EXPECT_FALSE(FileKindFromName("Planar", untouched));
  EXPECT_EQ(untouched, FileKind::kLevelling);
}

}  // namespace
}  // namespace varo
