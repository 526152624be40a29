#include "export/cass_writer.h"

#include <string_view>

#include "core/number_text.h"
#include "export/export_file.h"
#include "export/neutral_name.h"

namespace varo {

namespace {
constexpr std::string_view kPointCode = "131100";  // the same on every line
constexpr std::string_view kLineEnd = "\n";
}  // namespace

IoStatus WriteCass(const CNetwork& network, const std::string& path) {
  ExportFile file(path);
  file.Put(FormatInt(network.locatedCount));
  file.Put(kLineEnd);
  for (const CStation& s : network.Stations()) {
    file.Put(NeutralName(s.name) + "," + std::string(kPointCode) + "," + Fixed3(s.coord.y) + "," + Fixed3(s.coord.x) +
             "," + Fixed3(s.coord.h));
    file.Put(kLineEnd);
  }
  return file.Commit();
}

}  // namespace varo
