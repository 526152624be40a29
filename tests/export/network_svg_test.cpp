// SPDX-License-Identifier: Apache-2.0
#include "export/network_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "adjust/adjust_network.h"
#include "adjust/approx_coordinates.h"
#include "adjust/planar_system.h"
#include "export/result_tables.h"
#include "export/data_url_sink.h"
#include "export/drawing_markup.h"
#include "export/network_vml.h"
#include "export/page_frame.h"
#include "export_writers.h"
#include "input/line_check.h"
#include "input/planar_reader.h"
#include "sample_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

using test::AddLocated;
using Numbers = std::vector<std::vector<double>>;

// Every match of pattern in text, its groups as numbers.
Numbers Find(const std::string& text, const std::string& pattern) {
  Numbers found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    std::vector<double> groups;
    // Group 0 is the whole match, so the numbers start at 1. std::stod throws on text that is no
    // number, so each group in a pattern must be numeric.
    for (size_t g = 1; g < it->size(); ++g) groups.push_back(std::stod((*it)[g].str()));
    found.push_back(std::move(groups));
  }
  return found;
}

std::vector<std::string> FindTexts(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// The decimal point is required: "4.000" matches but "4" does not. This keeps fixed sizes such as
// width:4pt apart from computed ones, and "nan" never matches.
const std::string kNumber = "(-?[0-9]+\\.[0-9]+)";

// The elements of each kind in both drawings, reduced to the centres and
// sizes they give on the page (points, box coordinates).
struct Elements {
  Numbers lines;     // x1, y1, x2, y2
  Numbers squares;   // centre x, y
  Numbers dots;      // centre x, y
  Numbers ellipses;  // centre x, y, horizontal and vertical semi-axis before turning, degrees
  Numbers labels;    // point x, y
  // Runs parallel to labels: names[i] is the text written at labels[i].
  std::vector<std::string> names;
};

Elements FromVml(const std::string& vml) {
  Elements e;
  e.lines = Find(vml, "from=\"" + kNumber + "pt," + kNumber + "pt\" to=\"" + kNumber + "pt," + kNumber + "pt\"");
  // VML gives the top left corner of a mark. The squares are 8 pt wide, so the centre is 4 pt
  // further in; the 4 pt dots below need 2 pt.
  for (auto& r : Find(vml, "<v:rect style='position:absolute;left:" + kNumber + "pt;top:" + kNumber + "pt"))
    e.squares.push_back({r[0] + 4, r[1] + 4});
  for (auto& d : Find(vml, "left:" + kNumber + "pt;top:" + kNumber + "pt;width:4pt;height:4pt"))
    e.dots.push_back({d[0] + 2, d[1] + 2});
  // Only ellipses carry a rotation, which tells them from the dots. Left 220, top 250, width 10
  // and height 20 give the centre (225, 260) and the semi-axes 5 and 10.
  for (auto& o : Find(vml, "left:" + kNumber + "pt;top:" + kNumber + "pt;width:" + kNumber + "pt;height:" +
                               kNumber + "pt;rotation:" + kNumber))
    e.ellipses.push_back({o[0] + o[2] / 2, o[1] + o[3] / 2, o[2] / 2, o[3] / 2, o[4]});
  // A label box starts 6 pt above its station: a station at y = 25 has its label at top 19, and
  // adding 6 gives 25 back.
  for (auto& l : Find(vml, "<v:shape style='position:absolute;left:" + kNumber + "pt;top:" + kNumber + "pt"))
    e.labels.push_back({l[0], l[1] + 6});
  e.names = FindTexts(vml, "<font size=\"3\">([^<]*)</font>");
  return e;
}

Elements FromSvg(const std::string& svg) {
  Elements e;
  e.lines = Find(svg, "<line x1='" + kNumber + "' y1='" + kNumber + "' x2='" + kNumber + "' y2='" + kNumber + "'");
  for (auto& r : Find(svg, "<rect x='" + kNumber + "' y='" + kNumber + "' width='8' height='8' fill='lime'"))
    e.squares.push_back({r[0] + 4, r[1] + 4});
  e.dots = Find(svg, "<circle cx='" + kNumber + "' cy='" + kNumber + "' r='2' fill='red'");
  e.ellipses = Find(svg, "<ellipse cx='" + kNumber + "' cy='" + kNumber + "' rx='" + kNumber + "' ry='" + kNumber +
                             "' transform='rotate\\(" + kNumber + " ");
  // The text origin in the SVG lies 7.2 to the right of the station and 8 below it. Taking both
  // off gives the same reference point as the VML label. A change of the label offset in the
  // drawing has to be followed here.
  for (auto& l : Find(svg, "<text x='" + kNumber + "' y='" + kNumber + "'>"))
    e.labels.push_back({l[0] - 7.2, l[1] - 8.0});
  // Names stay escaped in both readers, so they are compared as markup. An escaped name holds no
  // '<', so the match runs to the closing tag.
  e.names = FindTexts(svg, "<text [^>]*>([^<]*)</text>");
  return e;
}

// The VML draws a station's mark and name once for every station that
// sights it and a side observed from both ends twice, all on top of each
// other; the SVG draws each once. What is drawn is compared without the
// repeats: the first of equal elements, lines taken without direction.
std::vector<double> Undirected(std::vector<double> line) {
  // The end with the smaller x comes first, and with equal x the one with the smaller y: (225,
  // 475, 225, 25) becomes (225, 25, 225, 475).
  if (std::pair(line[2], line[3]) < std::pair(line[0], line[1])) line = {line[2], line[3], line[0], line[1]};
  return line;
}

Elements WithoutRepeats(const Elements& e) {
  const auto unique = [](const Numbers& all, auto key) {
    Numbers kept;
    std::set<std::vector<double>> seen;
    for (const auto& n : all)
      if (seen.insert(key(n)).second) kept.push_back(key(n));
    return kept;
  };
  const auto same = [](const std::vector<double>& n) { return n; };
  Elements u;
  u.lines = unique(e.lines, Undirected);
  u.squares = unique(e.squares, same);
  u.dots = unique(e.dots, same);
  u.ellipses = unique(e.ellipses, same);
  std::set<std::pair<std::vector<double>, std::string>> seen;
  for (size_t i = 0; i < e.labels.size() && i < e.names.size(); ++i) {
    // Position and name together make the key: two stations at the same point keep both names, as
    // K and P do in ZeroExtent.
    if (!seen.insert({e.labels[i], e.names[i]}).second) continue;
    u.labels.push_back(e.labels[i]);
    u.names.push_back(e.names[i]);
  }
  return u;
}

// Printed with three or six decimals, then offsets added: a few thousandths.
constexpr double kTolerancePt = 2e-3;

void ExpectSame(const Numbers& vml, const Numbers& svg, const char* what) {
  // A failed ASSERT leaves only this function, so the caller still compares the other kinds of
  // element. Equal sizes are needed before the loop indexes both lists.
  ASSERT_EQ(vml.size(), svg.size()) << what;
  for (size_t i = 0; i < vml.size(); ++i) {
    ASSERT_EQ(vml[i].size(), svg[i].size());
    for (size_t k = 0; k < vml[i].size(); ++k)
      EXPECT_NEAR(vml[i][k], svg[i][k], kTolerancePt) << what << " " << i << " value " << k;
  }
}

void ExpectNoNonFiniteNumber(const std::string& svg) {
  // Searches the whole document, names included, so a station name in these tests must not contain
  // "nan" or "inf".
  EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
}

std::string Svg(const AdjustedNetwork& adjusted) {
  StringSink svg;
  WriteNetworkSvg(adjusted, svg);
  return svg.text;
}

AdjustedNetwork AdjustedPlanarExample(CNetwork& network) {
  test::RecordingSink messages;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The steps below
  // build on each other: approximate coordinates are computed before they are transformed, and the
  // adjustment comes last.
  EXPECT_TRUE(ReadPlanarFile(network, test::ExamplePath("导线网.txt")));
  PointSummary(network, messages);
  PutStationsInTableOrder(network);
  ComputeApproxCoordinates(network);
  TransformToKnownFrame(network, messages);
  RestoreKnownCoordinates(network);
  return AdjustNetwork<PlanarSystem>(network, messages).adjusted;
}

// Two stations at one point, each sighting the other. P has a non-zero ellipse estimate, but
// without an extent there is no scale to draw it with, so the case expects none.
AdjustedNetwork ZeroExtent(CNetwork& network) {
  CStation& k = AddLocated(network, "K", 3000, 500, true);
  CStation& p = AddLocated(network, "P", 3000, 500, false);
  k.SetPlanarObservation(0.0, 0.1, &p);
  p.SetPlanarObservation(0.0, 0.1, &k);
  test::HandResults results;
  results.Estimate(p, 3000, 500, 0.0, 0.01, 0.005);
  return results.View(network);
}

// A view without estimates. K1–K2 joins two known stations and is drawn as a double stroke; P is
// sighted from both, so the VML repeats its mark and name.
AdjustedNetwork WithoutEllipses(CNetwork& network) {
  CStation& k1 = AddLocated(network, "K1", 0, 0, true);
  CStation& k2 = AddLocated(network, "K2", 40, 100, true);
  CStation& p = AddLocated(network, "P", 70, 30, false);
  k1.SetPlanarObservation(0.0, 0.1, &k2);
  k1.SetPlanarObservation(0.0, 0.2, &p);
  k2.SetPlanarObservation(0.0, 0.2, &p);
  return AdjustedNetwork(network);
}

struct NetworkCase {
  const char* label;
  // Fills the network the test passes in and returns the view to be drawn.
  std::function<AdjustedNetwork(CNetwork&)> build;
  size_t ellipses;  // how many the drawing has: one per sighted new point
};

class NetworkSvgAgainstVml : public testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkSvgAgainstVml, SameElementsAtTheSamePositions) {
  CNetwork network;
  const AdjustedNetwork adjusted = GetParam().build(network);
  // Only the VML is freed of repeats. The SVG is taken as drawn, and the two size checks below
  // fail if it has repeats of its own.
  const Elements vml = WithoutRepeats(FromVml(BuildNetworkVml(adjusted, 0)));
  const std::string svg = Svg(adjusted);
  const Elements drawn = FromSvg(svg);
  EXPECT_EQ(WithoutRepeats(drawn).lines.size(), drawn.lines.size()) << "a side drawn twice";
  EXPECT_EQ(WithoutRepeats(drawn).labels.size(), drawn.labels.size()) << "a name written twice";
  // Without this, patterns that no longer match would give two empty lists, which compare as
  // equal.
  EXPECT_FALSE(vml.lines.empty());
  Numbers undirected;
  // The VML lines had their ends ordered by WithoutRepeats; the SVG lines need the same before
  // they can be compared.
  for (const auto& l : drawn.lines) undirected.push_back(Undirected(l));
  ExpectSame(vml.lines, undirected, "lines");
  ExpectSame(vml.squares, drawn.squares, "squares");
  ExpectSame(vml.dots, drawn.dots, "dots");
  ExpectSame(vml.ellipses, drawn.ellipses, "ellipses");
  ExpectSame(vml.labels, drawn.labels, "labels");
  EXPECT_EQ(vml.names, drawn.names);
  // A fixed count catches an ellipse missing from both drawings, which the comparison cannot see.
  EXPECT_EQ(drawn.ellipses.size(), GetParam().ellipses);
  ExpectNoNonFiniteNumber(svg);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, NetworkSvgAgainstVml,
    testing::Values(NetworkCase{"BundledExample", AdjustedPlanarExample, 9},
                    NetworkCase{"Sample", test::BuildSampleNetwork, 2},
                    NetworkCase{"ZeroExtent", ZeroExtent, 0}, NetworkCase{"WithoutEllipses", WithoutEllipses, 0}),
    [](const testing::TestParamInfo<NetworkCase>& c) { return std::string(c.param.label); });

TEST(NetworkSvg, PaintsInTheStackingOrderOfTheVml) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  const std::string svg = Svg(sample);
  // Ellipses and names under the lines, the marks on top.
  EXPECT_LT(svg.rfind("<ellipse"), svg.find("<text"));
  // The last element of one kind before the first of the next proves that the whole groups are in
  // order. SVG paints in document order, so later elements lie on top.
  EXPECT_LT(svg.rfind("<text"), svg.find("<line"));
  EXPECT_LT(svg.rfind("<line"), svg.find("<rect"));
  EXPECT_LT(svg.rfind("<line"), svg.find("<circle"));
  // "</svg>\n" has 7 characters, so nothing may follow it.
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(NetworkSvg, NamesAreEscapedForXml) {
  CNetwork network;
  CStation& a = AddLocated(network, "A", 0, 0, false);
  CStation& b = AddLocated(network, "<b>&\"'", 100, 0, false);
  // XML 1.0 allows neither the control characters 0x01 and 0x1F nor U+FFFF, even escaped. Each is
  // expected as U+FFFD, while the tab is legal and stays.
  CStation& c = AddLocated(network, std::string("C\x01\x1F\tD") + "\uFFFF", 50, 0, false);
  a.SetPlanarObservation(1.0, 0.0, &b);
  a.SetPlanarObservation(1.0, 0.0, &c);
  const Elements drawn = FromSvg(Svg(AdjustedNetwork(network)));
  // A is sighted by nobody, so only the two sighted names appear, in the order of the
  // observations.
  EXPECT_EQ(drawn.names, (std::vector<std::string>{"&lt;b&gt;&amp;&quot;'", "C\uFFFD\uFFFD\tD\uFFFD"}));
}

TEST(NetworkSvg, NonFiniteValuesNeverReachThePage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CNetwork network;
  CStation& k = AddLocated(network, "K", 0, 0, true);
  CStation& p = AddLocated(network, "P", 100, 0, false);
  CStation& lost = AddLocated(network, "Lost", nan, nan, false);
  k.SetPlanarObservation(0.0, 0.1, &p);
  k.SetPlanarObservation(0.0, 0.2, &lost);
  test::HandResults results;
  // E is valid here but F is not a number, so P loses its ellipse and keeps its line.
  results.Estimate(p, 100, 0, 0.0, 0.02, nan);
  results.Estimate(lost, nan, nan, nan, nan, nan, nan);
  const std::string svg = Svg(results.View(network));
  ExpectNoNonFiniteNumber(svg);
  // K–P is left; the line to Lost has an end without a position and is dropped.
  EXPECT_EQ(FromSvg(svg).lines.size(), 1u);
  EXPECT_EQ(FromSvg(svg).ellipses.size(), 0u);
}

std::string Image(const AdjustedNetwork& adjusted) {
  StringSink page;
  WriteNetworkImage(adjusted, page);
  return page.text;
}

TEST(NetworkImage, CarriesTheSvgDocumentInItsDataUrl) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  for (CStation& s : network.Stations()) s.name += " \"#%&<>";  // would end or cut the URL
  const std::string image = Image(sample);
  // rfind with position 0 matches only at the start, so 0 means that the image begins with this
  // text.
  EXPECT_EQ(image.rfind("<img width=\"728\" height=\"696\" src=\"data:image/svg+xml,", 0), 0u) << image;
  const size_t data = image.find("src=\"") + 5;
  // The first quote after the data must be the one closing the attribute, with only '>' behind it.
  // A quote from a station name would end the URL early.
  EXPECT_EQ(image.find('"', data), image.size() - 2);
  EXPECT_EQ(image.substr(data, image.size() - 2 - data).find_first_of("\n#&<>"), std::string::npos);
  for (const char c : image) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "not printable ASCII";
  // Decoding removes only the percent encoding; the XML escapes in the names belong to the
  // document and remain on both sides.
  EXPECT_EQ(test::DrawingSvg(image), Svg(sample));
}

TEST(NetworkImage, NothingForADrawingWithoutElements) {
  CNetwork empty;
  EXPECT_EQ(Image(AdjustedNetwork(empty)), "");
  CNetwork levelling;
  CStation& a = *levelling.GetLevellingStation("A", true);
  CStation& b = *levelling.GetLevellingStation("B", false);
  a.SetLevellingObservation(1.0, 1.5, &b);
  // The levelling network has stations and an observation, but no planar side to draw, so not even
  // an empty image tag is written.
  EXPECT_EQ(Image(AdjustedNetwork(levelling)), "");
}

struct UrlCase {
  const char* bytes;
  const char* url;
};

class DataUrlSinkTest : public testing::TestWithParam<UrlCase> {};

TEST_P(DataUrlSinkTest, EncodesWhatCannotStandInTheAttribute) {
  StringSink out;
  DataUrlSink url(out);
  url.Put(GetParam().bytes);
  EXPECT_EQ(out.text, GetParam().url);
}

// Space and apostrophe pass unchanged, since the attribute is in double quotes. '%' is encoded
// itself, or decoding would misread it. Encoding goes byte by byte: the three UTF-8 bytes of one
// Chinese character give three escapes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DataUrlSinkTest,
    testing::Values(UrlCase{"<svg width='8'/>", "%3Csvg width='8'/%3E"}, UrlCase{"a b", "a b"},
                    UrlCase{"\"%#&", "%22%25%23%26"}, UrlCase{"\n\t\x7F", "%0A%09%7F"},
                    UrlCase{"图", "%E5%9B%BE"}, UrlCase{"", ""}));

struct MarkupCase {
  const char* path;
  DrawingMarkup markup;
};

class DrawingMarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(DrawingMarkupTest, WordProcessorNamesKeepVml) {
  EXPECT_EQ(DrawingMarkupFor(GetParam().path), GetParam().markup) << GetParam().path;
}

// Only a final ".doc" selects VML, in upper, lower or mixed case. A longer extension, a bare "doc"
// without the dot and a ".doc" in the middle of the name all give SVG.
INSTANTIATE_TEST_SUITE_P(
    Paths, DrawingMarkupTest,
    testing::Values(MarkupCase{"out/报告.doc", DrawingMarkup::kVml}, MarkupCase{"R.DOC", DrawingMarkup::kVml},
                    MarkupCase{"r.Doc", DrawingMarkup::kVml}, MarkupCase{"r.htm", DrawingMarkup::kSvg},
                    MarkupCase{"r.html", DrawingMarkup::kSvg}, MarkupCase{"r.docx", DrawingMarkup::kSvg},
                    MarkupCase{"doc", DrawingMarkup::kSvg}, MarkupCase{"r.doc.htm", DrawingMarkup::kSvg},
                    MarkupCase{"", DrawingMarkup::kSvg}));

}  // namespace
}  // namespace varo
