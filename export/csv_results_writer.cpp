// SPDX-License-Identifier: Apache-2.0
#include "export/csv_results_writer.h"

#include <cmath>
#include <vector>

#include "core/number_text.h"
#include "export/export_file.h"
#include "export/result_features.h"
#include "export/round_trip_number.h"

namespace varo {

namespace {

constexpr const char* kLineEnd = "\r\n";

constexpr const char* kPointHeader =
    "name,kind,known_xy,known_h,x_m,y_m,h_m,mp_m,mh_m,major_m,minor_m,azimuth_rad,qxx,qyy,qxy,qhh";
constexpr const char* kObservationHeader =
    "track,station,target,kind,id,value,value_unit,residual,residual_unit,standard_error,weight,redundancy,w,"
    "studentized,mdb,flagged";

const char* Flag(bool value) { return value ? "1" : "0"; }

class Row {
 public:
  Row& Text(const std::string& text) { return Field(CsvField(text)); }
  Row& Number(double value) { return Field(RoundTripText(value)); }
  // A value only where there is one.
  Row& NumberIf(bool present, double value) { return Field(present ? RoundTripText(value) : std::string()); }
  Row& Field(const std::string& field) {
    if (!first_) line_ += ',';
    first_ = false;
    line_ += field;
    return *this;
  }
  std::string Line() const { return line_ + kLineEnd; }

 private:
  std::string line_;
  bool first_ = true;
};

}  // namespace

std::string CsvField(const std::string& text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return text;
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

Outcome WriteCsvPoints(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  ExportFile file(path, ExportFile::Content::kBytes, feedback);
  file.Put(std::string(kPointHeader) + kLineEnd);
  for (const PointFeature& p : PointFeatures(adjusted)) {
    if (file.Stopped()) break;
    const PlanarEstimate* e = p.planar;
    const HeightEstimate* h = p.height;
    Row row;
    row.Text(p.station->name).Field(PointKindName(p)).Field(Flag(p.knownXY)).Field(Flag(p.knownH));
    row.NumberIf(p.placed || p.planar, p.x).NumberIf(p.placed || p.planar, p.y).NumberIf(p.heighted || h, p.h);
    row.NumberIf(e, e ? e->mp : 0).NumberIf(h, h ? h->mh : 0);
    row.NumberIf(e, e ? e->ellipseE : 0).NumberIf(e, e ? e->ellipseF : 0).NumberIf(e, e ? e->ellipseAzimuth : 0);
    row.NumberIf(e, e ? e->qxx : 0).NumberIf(e, e ? e->qyy : 0).NumberIf(e, e ? e->qxy : 0);
    row.NumberIf(h, h ? h->qhh : 0);
    file.Put(row.Line());
  }
  return file.Commit();
}

Outcome WriteCsvObservations(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  ExportFile file(path, ExportFile::Content::kBytes, feedback);
  file.Put(std::string(kObservationHeader) + kLineEnd);
  for (const ObservationFeature& f : ObservationFeatures(adjusted)) {
    if (file.Stopped()) break;
    const ObservationCheck& c = *f.check;
    Row row;
    row.Field(f.track).Text(c.station).Text(c.target).Text(f.kind);
    row.Field(c.observation != 0 ? FormatInt(static_cast<long long>(c.observation)) : std::string());
    row.Number(f.value).Field(f.valueUnit).Number(c.residual).Field(ResidualUnitName(c));
    row.Number(c.standardError).Number(c.weight).Number(c.redundancy);
    row.NumberIf(!c.uncontrolled, c.w).NumberIf(!c.uncontrolled, c.studentized).NumberIf(!c.uncontrolled, c.mdb);
    row.Field(Flag(c.flagged));
    file.Put(row.Line());
  }
  return file.Commit();
}

}  // namespace varo
