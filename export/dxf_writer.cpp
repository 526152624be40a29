// SPDX-License-Identifier: Apache-2.0
#include "export/dxf_writer.h"

#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "core/texts.h"
#include "core/version.h"
#include "export/ellipse_outline.h"
#include "export/ogr_output.h"
#include "export/result_features.h"
#include "export/scratch_folder.h"

namespace varo {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr std::size_t kFeaturesPerCheck = 4096;
// Sizes in the drawing, as parts of the network's extent.
constexpr double kSymbolShare = 1.0 / 150.0;  // the side of a point's symbol
constexpr double kTextShare = 1.0 / 120.0;    // the height of a name
constexpr int kCircleVertices = 72;

constexpr const char* kControlBlock = "VARO_CONTROL_POINT";
constexpr const char* kNewBlock = "VARO_NEW_POINT";
constexpr const char* kEllipseBlock = "VARO_ELLIPSE";

// AutoCAD's colour numbers, as PEN colours GDAL maps back to them.
constexpr const char* kGreen = "#00ff00";
constexpr const char* kRed = "#ff0000";
constexpr const char* kBlue = "#0000ff";
constexpr const char* kByLayer = nullptr;

struct Extent {
  double minEast = INFINITY, maxEast = -INFINITY, minNorth = INFINITY, maxNorth = -INFINITY;
  void Add(double east, double north) {
    minEast = std::min(minEast, east), maxEast = std::max(maxEast, east);
    minNorth = std::min(minNorth, north), maxNorth = std::max(maxNorth, north);
  }
  bool Empty() const { return !(maxEast >= minEast); }
  double Size() const { return Empty() ? 0.0 : std::max({maxEast - minEast, maxNorth - minNorth, 1.0}); }
};

// A label's text in an OGR style string: its quotes and backslashes escaped.
std::string Quoted(const std::string& text) {
  std::string quoted;
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

class DxfDrawing {
 public:
  DxfDrawing(OGRLayer& entities, OGRLayer& blocks) : entities_(entities), blocks_(blocks) {}

  bool Block(const char* name, OGRGeometry* geometry, const char* colour) {
    // The driver's blocks layer names a feature's block in "Block".
    FeaturePtr f(OGRFeature::CreateFeature(blocks_.GetLayerDefn()));
    f->SetField("Block", name);
    f->SetField("Layer", "0");
    f->SetGeometryDirectly(geometry);
    f->SetStyleString(("PEN(c:" + std::string(colour) + ")").c_str());
    return blocks_.CreateFeature(f.get()) == OGRERR_NONE;
  }

  bool Insert(const char* layer, const char* block, double east, double north, double xScale = 1.0, double yScale = 1.0,
              double angleDegrees = 0.0) {
    FeaturePtr f = New(layer);
    f->SetField("BlockName", block);
    const double scales[3] = {xScale, yScale, 1.0};
    f->SetField("BlockScale", 3, scales);
    f->SetField("BlockAngle", angleDegrees);
    f->SetGeometryDirectly(new OGRPoint(east, north));
    return entities_.CreateFeature(f.get()) == OGRERR_NONE;
  }

  // A colour of null leaves the entity the layer's (white on black, black on white).
  bool Line(const char* layer, const std::vector<EastNorth>& vertices, const char* colour) {
    FeaturePtr f = New(layer);
    auto* line = new OGRLineString();
    for (const EastNorth& v : vertices) line->addPoint(v.east, v.north);
    f->SetGeometryDirectly(line);
    if (colour != nullptr) f->SetStyleString(("PEN(c:" + std::string(colour) + ")").c_str());
    return entities_.CreateFeature(f.get()) == OGRERR_NONE;
  }

  bool Text(const char* layer, const std::string& text, double east, double north, double height, const char* colour) {
    FeaturePtr f = New(layer);
    f->SetGeometryDirectly(new OGRPoint(east, north));
    // p:7 anchors the text at its lower left. SimSun (宋体) has the Chinese
    // characters of the names; the driver writes them as \U+ escapes.
    std::string style = "LABEL(f:\"SimSun\",t:\"" + Quoted(text) + "\",s:" + FormatFixed(height, 6) + "g,p:7";
    style += colour != nullptr ? std::string(",c:") + colour + ")" : ")";
    f->SetStyleString(style.c_str());
    return entities_.CreateFeature(f.get()) == OGRERR_NONE;
  }

 private:
  FeaturePtr New(const char* layer) {
    FeaturePtr f(OGRFeature::CreateFeature(entities_.GetLayerDefn()));
    f->SetField("Layer", layer);
    return f;
  }

  OGRLayer& entities_;
  OGRLayer& blocks_;
};

// A closed ring of vertices around (0, 0): a circle of the radius, or a
// square of the half side.
OGRLineString* Circle(double radius) {
  auto* ring = new OGRLineString();
  for (int i = 0; i <= kCircleVertices; ++i) {
    const double t = 2 * std::numbers::pi * i / kCircleVertices;
    ring->addPoint(radius * std::cos(t), radius * std::sin(t));
  }
  return ring;
}
OGRLineString* Square(double half) {
  auto* ring = new OGRLineString();
  for (const auto& [x, y] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}})
    ring->addPoint(x, y);
  return ring;
}

// GDAL's own header template with the drawing's units made metres
// ($INSUNITS 6) and metric ($MEASUREMENT 1): the driver has no option for
// them, and its template says inches. Written to folder; empty where the
// template cannot be read or changed, and the driver's own is taken.
std::string MetricHeader(ScratchFolder& folder) {
  const char* found = CPLFindFile("gdal", "header.dxf");
  if (found == nullptr || !folder.ok()) return {};
  std::ifstream in(found, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  int changed = 0;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    const std::string_view name = std::string_view(lines[i]).substr(0, lines[i].find_last_not_of("\r") + 1);
    // A variable's name, its group code (70), then its value.
    if (name != "$INSUNITS" && name != "$MEASUREMENT") continue;
    const bool cr = !lines[i + 2].empty() && lines[i + 2].back() == '\r';
    lines[i + 2] = std::string(name == "$INSUNITS" ? "     6" : "     1") + (cr ? "\r" : "");
    ++changed;
  }
  if (changed != 2) return {};
  const std::string& path = folder.File("header.dxf");
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
  out.close();
  return out ? path : std::string();
}

}  // namespace

Outcome WriteDxf(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  const std::vector<PointFeature> points = PointFeatures(adjusted);
  const std::vector<LineFeature> lines = LineFeatures(adjusted);
  Extent extent;
  for (const PointFeature& p : points)
    if (p.placed && std::isfinite(p.x) && std::isfinite(p.y)) extent.Add(p.y, p.x);
  const double size = extent.Size() > 0 ? extent.Size() : 100.0;
  const double symbol = size * kSymbolShare;
  const double textHeight = size * kTextShare;
  const double exaggeration = EllipseExaggeration(points);

  // Metres, whatever the driver's template says.
  RegisterGdalDrivers();
  const QuietGdal quiet;
  ScratchFolder headerFolder;
  const std::string header = MetricHeader(headerFolder);
  CPLStringList options;
  if (!header.empty()) options.SetNameValue("HEADER", header.c_str());
  OgrOutput output("DXF", "network.dxf", options.List());
  if (!output.ok()) return Outcome::CannotWrite(path, output.Reason(Text(TextId::kGdalCannotCreate)));
  const auto failed = [&](TextId what) { return Outcome::CannotWrite(path, output.Reason(Text(what))); };
  OGRLayer* blocks = output.Dataset().CreateLayer("blocks", nullptr, wkbUnknown, nullptr);
  OGRLayer* entities = output.Dataset().CreateLayer("entities", nullptr, wkbUnknown, nullptr);
  if (blocks == nullptr || entities == nullptr) return failed(TextId::kGisCannotCreateLayer);
  DxfDrawing drawing(*entities, *blocks);

  // The symbols, drawn around their insertion point; the ellipse a unit circle.
  if (!drawing.Block(kControlBlock, Square(symbol / 2), kGreen) ||
      !drawing.Block(kNewBlock, Circle(symbol / 2), kRed) || !drawing.Block(kNewBlock, Circle(symbol / 10), kRed) ||
      !drawing.Block(kEllipseBlock, Circle(1.0), kBlue))
    return failed(TextId::kGisCannotWriteBlocks);

  std::size_t count = 0;
  const auto cancelled = [&] { return ++count % kFeaturesPerCheck == 0 && feedback.IsCancelled(); };
  for (const LineFeature& l : lines) {
    if (cancelled()) return Outcome::Failure(Ending::kCancelled, path);
    const std::vector<EastNorth> ends = {{adjusted.Y(*l.from), adjusted.X(*l.from)},
                                         {adjusted.Y(*l.to), adjusted.X(*l.to)}};
    // A drawing has no place for a point the adjustment could not fix.
    if (!std::all_of(ends.begin(), ends.end(),
                     [](const EastNorth& v) { return std::isfinite(v.east) && std::isfinite(v.north); }))
      continue;
    if (!drawing.Line(l.flagged ? "VARO_FLAGGED" : "VARO_LINES", ends, l.flagged ? kRed : kByLayer))
      return failed(TextId::kGisCannotWriteLines);
  }
  for (const PointFeature& p : points) {
    if (cancelled()) return Outcome::Failure(Ending::kCancelled, path);
    if (!p.placed || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const bool control = p.knownXY;
    if (!drawing.Insert(control ? "VARO_CONTROL" : "VARO_NEW", control ? kControlBlock : kNewBlock, p.y, p.x) ||
        !drawing.Text("VARO_NAMES", p.station->name, p.y + symbol, p.x + symbol, textHeight, kByLayer))
      return failed(TextId::kGisCannotWritePoints);
    if (!HasDrawableEllipse(p)) continue;
    const PlanarEstimate& e = *p.planar;
    // CAD angles turn anticlockwise from the x axis (east); azimuths
    // clockwise from north.
    const double angle = 90.0 - e.ellipseAzimuth * kDegreesPerRadian;
    if (!drawing.Insert("VARO_ELLIPSES", kEllipseBlock, p.y, p.x, e.ellipseE * exaggeration, e.ellipseF * exaggeration,
                        angle) ||
        !drawing.Line("VARO_ELLIPSE_LINES", EllipseRing(p, exaggeration, kCircleVertices), kBlue))
      return failed(TextId::kGisCannotWriteEllipses);
  }

  // The relative error ellipse of each observed side, at its middle and to
  // the points' scale.
  if (const PlanarResult* planar = adjusted.Planar(); planar != nullptr && exaggeration > 0) {
    for (const SidePrecision& side : planar->sides) {
      if (cancelled()) return Outcome::Failure(Ending::kCancelled, path);
      const CStation* from = adjusted.Network().FindStation(side.fromName);
      const CStation* to = adjusted.Network().FindStation(side.toName);
      if (from == nullptr || to == nullptr) continue;
      const double x = (adjusted.X(*from) + adjusted.X(*to)) / 2;
      const double y = (adjusted.Y(*from) + adjusted.Y(*to)) / 2;
      if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(side.ellipseE) || !std::isfinite(side.ellipseF) ||
          !std::isfinite(side.ellipseAzimuth) || !(side.ellipseE > 0))
        continue;
      if (!drawing.Line(
              "VARO_RELATIVE_ELLIPSES",
              EllipseRingAt(x, y, side.ellipseE, side.ellipseF, side.ellipseAzimuth, exaggeration, kCircleVertices),
              kByLayer))
        return failed(TextId::kGisCannotWriteRelativeEllipses);
    }
  }

  // The title block below the network's lower right corner.
  const double east = extent.Empty() ? 0.0 : extent.maxEast;
  const double north = extent.Empty() ? 0.0 : extent.minNorth - 3 * textHeight;
  const double line = 1.6 * textHeight;
  const std::vector<std::string> title = {
      adjusted.Network().title.empty() ? std::string("Varo") : adjusted.Network().title,
      std::string("varo ") + kVersionText,
      "x = Y (east), y = X (north), m",
      exaggeration > 0 ? Text(TextId::kDxfEllipsesEnlarged, FormatFixed(exaggeration, 0)) : "No error ellipses",
  };
  const double width = 30 * textHeight;
  const double height = (static_cast<double>(title.size()) + 1) * line;
  const double left = east - width;
  if (!drawing.Line("VARO_TITLE",
                    {{left, north}, {east, north}, {east, north - height}, {left, north - height}, {left, north}},
                    kByLayer))
    return failed(TextId::kGisCannotWriteTitleBlock);
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (!drawing.Text("VARO_TITLE", title[i], left + textHeight, north - line * static_cast<double>(i + 1),
                      i == 0 ? 1.2 * textHeight : textHeight, kByLayer))
      return failed(TextId::kGisCannotWriteTitleBlock);
  }
  return output.Commit(path, feedback);
}

}  // namespace varo
