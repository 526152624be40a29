// SPDX-License-Identifier: Apache-2.0
// The survey written back as a planar observation file: the lines as the
// field book has them, and the readings read back as the same angles.
#include "export/planar_file_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/angles.h"
#include "core/text_codec.h"
#include "input/line_check.h"
#include "input/planar_reader.h"
#include "support/test_support.h"

namespace varo {
namespace {

TEST(DmsReading, ReadsBackAsTheSameAngle) {
  struct Case {
    double dms;
    const char* written;
  };
  const Case cases[] = {{265.1350, "265.1350"}, {0.0, "0.0000"},          {45.302599, "45.302599"},
                        {12.0005, "12.0005"},   {359.59595, "359.59595"}, {34.2702, "34.2702"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DmsReading(DmsToRadians(c.dms)), c.written) << c.dms;
    EXPECT_EQ(DmsToRadians(std::stod(c.written)), DmsToRadians(c.dms)) << c.dms;
  }
}

// A small network written out: the precision line, the known points, then
// each station's lines; the distance the line check copied to the far end
// and the known points' computed distance are not written, the azimuth is
// written once, from the end that read it.
TEST(PlanarFileWriter, WritesTheLinesAsTheFieldBookHasThem) {
  const std::string text =
      "1.5,3,2\nK1,1000,1000\nK2,1100,1000,12.5\nK1\nK2,l,0\nP1,l,30.1520\nP1,s,100.25\nP1,a,45.3025\nK2,s,100\n"
      "P1\nK1,l,0\nK2,l,61.2\nK2,s,80.5\n";
  CNetwork network;
  test::RecordingSink messages;
  ReadPlanarText(network, text);
  for (CStation& s : network.Stations()) CheckLineDistances(s, messages);
  test::TempDir dir;
  const std::string path = dir.Path("out.txt");
  ASSERT_TRUE(WritePlanarFile(network, path).Done());
  std::string written, reason;
  ASSERT_TRUE(ReadTextFile(path, written, reason)) << reason;
  EXPECT_EQ(written,
            "1.5,3,2\r\nK1,1000,1000\r\nK2,1100,1000,12.5\r\nK1\r\nK2,L,0.0000\r\nP1,L,30.1520\r\nP1,S,100.25\r\n"
            "P1,A,45.3025\r\nP1\r\nK1,L,0.0000\r\nK2,L,61.2000\r\nK2,S,80.5\r\n");
}

}  // namespace
}  // namespace varo
