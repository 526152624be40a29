#include "export/excel_writer.h"

#include <string_view>

#include "core/number_text.h"
#include "export/export_file.h"
#include "export/neutral_name.h"

namespace varo {

namespace {
constexpr std::string_view kHeader = "点名\tX坐标\tY坐标\t高程";
constexpr std::string_view kLineEnd = "\n";
}  // namespace

IoStatus WriteExcel(const CNetwork& network, const std::string& path, Launcher& launcher) {
  ExportFile file(path);
  file.Put(kHeader);
  file.Put(kLineEnd);
  for (const CStation& s : network.Stations()) {
    file.Put(NeutralName(s.name) + "\t" + Fixed3(s.coord.x) + "\t" + Fixed3(s.coord.y) + "\t" + Fixed3(s.coord.h));
    file.Put(kLineEnd);
  }
  IoStatus status = file.Commit();
  if (status) launcher.Open(path);
  return status;
}

}  // namespace varo
