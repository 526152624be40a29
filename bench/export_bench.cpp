// SPDX-License-Identifier: Apache-2.0
// What each export costs against the HTML report: a generated planar
// network (100,000 points unless a count is given) and a levelling network
// of half as many benchmarks are read into one survey and adjusted, then
// every export is written in turn, the report first, each best of `runs`
// (3 unless given); printed are its seconds, its size and its time as a
// ratio to the report's, measured in this one run.
//   varo-export-bench [POINTS] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/steps.h"
#include "bench/network_generator.h"
#include "core/adjusted_network.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/number_text.h"
#include "export/csv_results_writer.h"
#include "export/dxf_writer.h"
#include "export/gis_writer.h"
#include "export/json_results_writer.h"
#include "export/landxml_writer.h"
#include "export/report_writer.h"

namespace {

using namespace varo;
using Clock = std::chrono::steady_clock;

class QuietSink : public MessageSink {
 public:
  void Show(const std::string&) override {}
};

struct Export {
  const char* name;
  const char* file;
  Outcome (*write)(const AdjustedNetwork& adjusted, const std::string& path);
};

Outcome Report(const AdjustedNetwork& a, const std::string& p) { return WriteReport(a, p); }
Outcome Json(const AdjustedNetwork& a, const std::string& p) { return WriteJsonResults(a, p); }
Outcome CsvPoints(const AdjustedNetwork& a, const std::string& p) { return WriteCsvPoints(a, p); }
Outcome CsvObservations(const AdjustedNetwork& a, const std::string& p) { return WriteCsvObservations(a, p); }
Outcome GeoPackage(const AdjustedNetwork& a, const std::string& p) { return WriteGeoPackage(a, "EPSG:4547", p); }
Outcome GeoJson(const AdjustedNetwork& a, const std::string& p) { return WriteGeoJson(a, "EPSG:4547", p); }
Outcome Dxf(const AdjustedNetwork& a, const std::string& p) { return WriteDxf(a, p); }
Outcome LandXml(const AdjustedNetwork& a, const std::string& p) { return WriteLandXml(a, p); }

constexpr Export kExports[] = {
    {"HTML report", "report.htm", Report},
    {"JSON results", "r.json", Json},
    {"CSV points", "p.csv", CsvPoints},
    {"CSV observations", "o.csv", CsvObservations},
    {"GeoPackage", "n.gpkg", GeoPackage},
    {"GeoJSON", "n.geojson", GeoJson},
    {"DXF", "n.dxf", Dxf},
    {"LandXML", "n.xml", LandXml},
};

}  // namespace

int main(int argc, char** argv) {
  int points = 100000;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg[0] != '-') {
      points = std::max(10, std::atoi(arg.c_str()));
    } else {
      std::cerr << "usage: varo-export-bench [POINTS] [--runs N]\n";
      return 1;
    }
  }
  CNetwork network;
  QuietSink messages;
  const bool read =
      ReadObservations(network, ObservationKind::kPlanar, bench::GeneratePlanarFile({.points = points, .seed = 32}),
                       messages, "planar.txt")
          .outcome.Done() &&
      ReadObservations(network, ObservationKind::kLevelling,
                       bench::GenerateLevellingFile({.benchmarks = points / 2, .seed = 32}), messages, "levelling.txt")
          .outcome.Done();
  if (!read || !ApproximateCoordinates(network, messages).Done() || !ApproximateHeights(network, messages).Done()) {
    std::cerr << "varo-export-bench: the generated networks could not be read and approximated\n";
    return 2;
  }
  const auto planar = AdjustPlanar(network, messages);
  const auto levelling = AdjustLevelling(network, messages);
  const AdjustedNetwork adjusted(network, planar.result, levelling.result);

  std::string dir = (std::filesystem::temp_directory_path() / "varo-export-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    std::cerr << "varo-export-bench: cannot create a temporary folder\n";
    return 2;
  }
  std::cout << "Exports of " << FormatInt(points) << " planar points and " << FormatInt(points / 2)
            << " benchmarks, best of " << runs << " runs\n\n| export | seconds | MB | / HTML report |\n"
            << "|---|---:|---:|---:|\n";
  double reportSeconds = 0.0;
  for (const Export& e : kExports) {
    const std::string path = dir + "/" + e.file;
    double best = 0.0;
    for (int run = 0; run < runs; ++run) {
      const Clock::time_point start = Clock::now();
      const Outcome outcome = e.write(adjusted, path);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (!outcome) {
        std::cerr << "varo-export-bench: " << outcome.message << "\n";
        std::filesystem::remove_all(dir);
        return 2;
      }
      best = run == 0 ? seconds : std::min(best, seconds);
    }
    if (reportSeconds == 0.0) reportSeconds = best;
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    std::cout << "| " << e.name << " | " << FormatFixed(best, 2) << " | " << FormatFixed(mb, 1) << " | "
              << FormatFixed(best / reportSeconds, 2) << " |" << std::endl;
    std::filesystem::remove(path);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
