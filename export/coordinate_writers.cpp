/*
 * Both writers put one line per station into an ExportFile and return the status of its Commit.
 * Single puts are not checked, so that status is the only sign of failure a caller gets.
 */
#include "export/coordinate_writers.h"

#include "core/number_text.h"
#include "export/export_file.h"

namespace varo {

namespace {

// The titles follow the field order of the rows in WriteExcel: X before Y, the reverse of
// WriteCass.
constexpr std::string_view kExcelHeader = "点名\tX坐标\tY坐标\t高程";
constexpr std::string_view kCassPointCode = "131100";
constexpr std::string_view kLineEnd = "\n";

}  // namespace

IoStatus WriteExcel(const CNetwork& network, const std::string& path, Launcher& launcher) {
  ExportFile file(path);
  file.Put(kExcelHeader);
  file.Put(kLineEnd);
  for (const CStation& s : network.Stations()) {
    file.Put(s.name + "\t" + Fixed3(s.coord.x) + "\t" + Fixed3(s.coord.y) + "\t" + Fixed3(s.coord.h));
    file.Put(kLineEnd);
  }
  IoStatus status = file.Commit();
  if (status) launcher.Open(path);
  return status;
}

IoStatus WriteCass(const CNetwork& network, const std::string& path) {
  ExportFile file(path);
  file.Put(FormatInt(network.locatedCount));
  file.Put(kLineEnd);
  // Easting before northing.
  for (const CStation& s : network.Stations()) {
    file.Put(s.name + "," + std::string(kCassPointCode) + "," + Fixed3(s.coord.y) + "," +
             Fixed3(s.coord.x) + "," + Fixed3(s.coord.h));
    file.Put(kLineEnd);
  }
  return file.Commit();
}

}  // namespace varo
