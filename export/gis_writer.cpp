// SPDX-License-Identifier: Apache-2.0
#include "export/gis_writer.h"

#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "core/texts.h"
#include "export/ellipse_outline.h"
#include "export/ogr_output.h"
#include "export/result_features.h"

namespace varo {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// A cancel is looked for once per this many features.
constexpr std::size_t kFeaturesPerCheck = 4096;

struct Field {
  const char* name;
  OGRFieldType type;
};

// The layers' fields; GeoJSON's one collection has all of them.
constexpr Field kPointFields[] = {
    {"name", OFTString}, {"kind", OFTString},  {"x_north", OFTReal}, {"y_east", OFTReal},      {"h", OFTReal},
    {"mp_m", OFTReal},   {"major_m", OFTReal}, {"minor_m", OFTReal}, {"azimuth_deg", OFTReal}, {"mh_m", OFTReal}};
constexpr Field kLineFields[] = {{"from", OFTString},    {"to", OFTString},         {"observed", OFTString},
                                 {"dist_v_mm", OFTReal}, {"dir_v_from_s", OFTReal}, {"dir_v_to_s", OFTReal},
                                 {"max_abs_w", OFTReal}, {"flagged", OFTInteger}};
constexpr Field kEllipseFields[] = {
    {"name", OFTString}, {"major_m", OFTReal}, {"minor_m", OFTReal}, {"azimuth_deg", OFTReal}, {"scale", OFTReal}};

bool CreateFields(OGRLayer& layer, std::initializer_list<std::span<const Field>> groups) {
  for (const std::span<const Field> fields : groups) {
    for (const Field& f : fields) {
      if (layer.GetLayerDefn()->GetFieldIndex(f.name) >= 0) continue;
      OGRFieldDefn definition(f.name, f.type);
      if (layer.CreateField(&definition) != OGRERR_NONE) return false;
    }
  }
  return true;
}

// Sets a real field, or leaves it null where the value is not finite.
void SetReal(OGRFeature& feature, const char* name, double value) {
  if (std::isfinite(value)) feature.SetField(name, value);
}

// The reference system named, or the engineering one.
bool MakeReferenceSystem(const std::string& crs, OGRSpatialReference& srs, std::string& problem) {
  if (crs.empty()) {
    srs.SetLocalCS(kEngineeringCrsName);
    srs.SetLinearUnits(SRS_UL_METER, 1.0);
    return true;
  }
  const std::optional<int> code = EpsgCodeOf(crs);
  if (!code || srs.importFromEPSG(*code) != OGRERR_NONE) {
    problem = Text(TextId::kGisUnknownCrs, crs);
    return false;
  }
  // Easting first, whatever the authority's order of the axes.
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return true;
}

class GisFeatures {
 public:
  GisFeatures(const AdjustedNetwork& adjusted, const Feedback& feedback)
      : points_(PointFeatures(adjusted)),
        lines_(LineFeatures(adjusted)),
        feedback_(feedback),
        exaggeration_(EllipseExaggeration(points_)) {}

  // Each kind of feature to its layer (the same layer for all, in GeoJSON);
  // false on a failure or a cancel.
  bool Write(OGRLayer& points, OGRLayer& lines, OGRLayer& ellipses, bool tagged) {
    for (const PointFeature& p : points_) {
      if (!p.placed || !Tick()) continue;
      if (!AddPoint(points, p, tagged)) return false;
    }
    for (const LineFeature& l : lines_) {
      if (!Tick()) break;
      if (!AddLine(lines, l, tagged)) return false;
    }
    for (const PointFeature& p : points_) {
      if (!p.placed || !HasDrawableEllipse(p) || !Tick()) continue;
      if (!AddEllipse(ellipses, p, tagged)) return false;
    }
    return !cancelled_;
  }

 private:
  bool Tick() {
    if (++count_ % kFeaturesPerCheck == 0 && feedback_.IsCancelled()) cancelled_ = true;
    return !cancelled_;
  }

  static FeaturePtr New(OGRLayer& layer, const char* tag, bool tagged) {
    FeaturePtr feature(OGRFeature::CreateFeature(layer.GetLayerDefn()));
    if (tagged) feature->SetField("layer", tag);
    return feature;
  }

  bool AddPoint(OGRLayer& layer, const PointFeature& p, bool tagged) {
    FeaturePtr f = New(layer, "points", tagged);
    f->SetField("name", p.station->name.c_str());
    f->SetField("kind", PointKindName(p));
    SetReal(*f, "x_north", p.x);
    SetReal(*f, "y_east", p.y);
    if (p.heighted || p.height) SetReal(*f, "h", p.h);
    if (const PlanarEstimate* e = p.planar) {
      SetReal(*f, "mp_m", e->mp);
      SetReal(*f, "major_m", e->ellipseE);
      SetReal(*f, "minor_m", e->ellipseF);
      SetReal(*f, "azimuth_deg", e->ellipseAzimuth * kDegreesPerRadian);
    }
    if (const HeightEstimate* h = p.height) SetReal(*f, "mh_m", h->mh);
    if (std::isfinite(p.x) && std::isfinite(p.y)) f->SetGeometryDirectly(new OGRPoint(p.y, p.x));
    return layer.CreateFeature(f.get()) == OGRERR_NONE;
  }

  bool AddLine(OGRLayer& layer, const LineFeature& l, bool tagged) {
    FeaturePtr f = New(layer, "lines", tagged);
    f->SetField("from", l.from->name.c_str());
    f->SetField("to", l.to->name.c_str());
    std::string observed;
    for (const auto& [has, word] :
         {std::pair{l.direction, "direction"}, {l.distance, "distance"}, {l.azimuth, "azimuth"}})
      if (has) observed.append(observed.empty() ? "" : ",").append(word);
    f->SetField("observed", observed.c_str());
    SetReal(*f, "dist_v_mm", l.distanceResidualMm);
    SetReal(*f, "dir_v_from_s", l.directionResidualFromSec);
    SetReal(*f, "dir_v_to_s", l.directionResidualToSec);
    SetReal(*f, "max_abs_w", l.largestAbsW);
    f->SetField("flagged", l.flagged ? 1 : 0);
    const PointFeature a = Of(*l.from);
    const PointFeature b = Of(*l.to);
    // A line to a point the adjustment could not fix keeps its attributes
    // and has no geometry, as that point has none.
    if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)) {
      auto* line = new OGRLineString();
      line->addPoint(a.y, a.x);
      line->addPoint(b.y, b.x);
      f->SetGeometryDirectly(line);
    }
    return layer.CreateFeature(f.get()) == OGRERR_NONE;
  }

  bool AddEllipse(OGRLayer& layer, const PointFeature& p, bool tagged) {
    FeaturePtr f = New(layer, "ellipses", tagged);
    f->SetField("name", p.station->name.c_str());
    SetReal(*f, "major_m", p.planar->ellipseE);
    SetReal(*f, "minor_m", p.planar->ellipseF);
    SetReal(*f, "azimuth_deg", p.planar->ellipseAzimuth * kDegreesPerRadian);
    SetReal(*f, "scale", exaggeration_);
    auto* ring = new OGRLinearRing();
    for (const EastNorth& v : EllipseRing(p, exaggeration_)) ring->addPoint(v.east, v.north);
    auto* polygon = new OGRPolygon();
    polygon->addRingDirectly(ring);
    f->SetGeometryDirectly(polygon);
    return layer.CreateFeature(f.get()) == OGRERR_NONE;
  }

  // The point of a station, by its number.
  PointFeature Of(const CStation& station) const {
    if (byNumber_.empty()) {
      for (const PointFeature& p : points_) {
        if (p.station->index >= byNumber_.size()) byNumber_.resize(p.station->index + 1, nullptr);
        byNumber_[p.station->index] = &p;
      }
    }
    return *byNumber_[station.index];
  }

  std::vector<PointFeature> points_;
  std::vector<LineFeature> lines_;
  const Feedback& feedback_;
  double exaggeration_;
  mutable std::vector<const PointFeature*> byNumber_;
  std::size_t count_ = 0;
  bool cancelled_ = false;
};

Outcome WriteGis(const AdjustedNetwork& adjusted, const std::string& crs, const std::string& path,
                 const Feedback& feedback, bool geoJson) {
  OGRSpatialReference srs;
  std::string problem;
  const QuietGdal quiet;
  if (!MakeReferenceSystem(crs, srs, problem)) return Outcome::CannotWrite(path, problem);
  OgrOutput output(geoJson ? "GeoJSON" : "GPKG", geoJson ? "network.geojson" : "network.gpkg");
  if (!output.ok()) return Outcome::CannotWrite(path, output.Reason(Text(TextId::kGdalCannotCreate)));
  GDALDataset& dataset = output.Dataset();
  GisFeatures features(adjusted, feedback);
  const auto failed = [&](TextId what) { return Outcome::CannotWrite(path, output.Reason(Text(what))); };
  if (geoJson) {
    // One collection: each feature says which layer of the GeoPackage it
    // stands for. A reference system other than WGS 84 is named in the
    // collection's "crs" member by GDAL; the engineering one in its
    // description, since GeoJSON has no way to name it.
    CPLStringList options;
    options.SetNameValue("WRITE_NAME", "YES");
    options.SetNameValue("COORDINATE_PRECISION", "-1");
    options.SetNameValue("SIGNIFICANT_FIGURES", "17");
    if (crs.empty()) options.SetNameValue("DESCRIPTION", kEngineeringCrsName);
    OGRLayer* layer = dataset.CreateLayer("varo", &srs, wkbUnknown, options.List());
    if (layer == nullptr) return failed(TextId::kGisCannotCreateLayer);
    const Field tag[] = {{"layer", OFTString}};
    if (!CreateFields(*layer, {tag, kPointFields, kLineFields, kEllipseFields})) return failed(TextId::kGisCannotCreateFields);
    if (!features.Write(*layer, *layer, *layer, true)) {
      if (feedback.IsCancelled()) return Outcome::Failure(Ending::kCancelled, path);
      return failed(TextId::kGisCannotWriteFeatures);
    }
    return output.Commit(path, feedback);
  }
  OGRLayer* points = dataset.CreateLayer("points", &srs, wkbPoint, nullptr);
  OGRLayer* lines = dataset.CreateLayer("lines", &srs, wkbLineString, nullptr);
  OGRLayer* ellipses = dataset.CreateLayer("ellipses", &srs, wkbPolygon, nullptr);
  if (points == nullptr || lines == nullptr || ellipses == nullptr) return failed(TextId::kGisCannotCreateLayer);
  if (!CreateFields(*points, {kPointFields}) || !CreateFields(*lines, {kLineFields}) ||
      !CreateFields(*ellipses, {kEllipseFields}))
    return failed(TextId::kGisCannotCreateFields);
  // One transaction: a large network's rows go in at once.
  if (dataset.StartTransaction() != OGRERR_NONE) return failed(TextId::kGisCannotStartTransaction);
  if (!features.Write(*points, *lines, *ellipses, false)) {
    dataset.RollbackTransaction();
    if (feedback.IsCancelled()) return Outcome::Failure(Ending::kCancelled, path);
    return failed(TextId::kGisCannotWriteFeatures);
  }
  if (dataset.CommitTransaction() != OGRERR_NONE) return failed(TextId::kGisCannotCommitTransaction);
  return output.Commit(path, feedback);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char e, char c) { return e == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
}

}  // namespace

std::optional<int> EpsgCodeOf(std::string_view text) {
  if (text.size() > 5 && (text.substr(0, 5) == "EPSG:" || text.substr(0, 5) == "epsg:")) text.remove_prefix(5);
  int code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (error != std::errc() || end != text.data() + text.size() || code <= 0) return std::nullopt;
  return code;
}

Outcome WriteGeoPackage(const AdjustedNetwork& adjusted, const std::string& crs, const std::string& path,
                        const Feedback& feedback) {
  return WriteGis(adjusted, crs, path, feedback, false);
}

Outcome WriteGeoJson(const AdjustedNetwork& adjusted, const std::string& crs, const std::string& path,
                     const Feedback& feedback) {
  return WriteGis(adjusted, crs, path, feedback, true);
}

bool IsGeoJsonName(std::string_view path) { return EndsWithNoCase(path, ".geojson") || EndsWithNoCase(path, ".json"); }

}  // namespace varo
