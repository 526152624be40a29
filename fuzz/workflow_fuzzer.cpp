// The whole workflow on one small input: the readers, the line check, the
// approximations, both adjustments by either solver, the result tables and
// every export, written into a temporary folder.
//
// The first byte chooses: bits 0–1 the files (planar; levelling; third-party;
// planar and levelling, split at the first NUL byte), bit 2 the sparse
// solver. The rest is the file text, at most kLargestInput bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "adjust/approx_coordinates.h"
#include "adjust/approx_heights.h"
#include "adjust/levelling_adjustment.h"
#include "adjust/planar_normals.h"
#include "adjust/planar_solution.h"
#include "adjust/solver_path.h"
#include "adjust/unplaced_points.h"
#include "core/launcher.h"
#include "core/network.h"
#include "core/result_tables.h"
#include "core/text_codec.h"
#include "export/cass_writer.h"
#include "export/excel_writer.h"
#include "export/graphic_writer.h"
#include "export/report_writer.h"
#include "export/workbook_writer.h"
#include "fuzz/fuzz_reader.h"
#include "input/levelling_reader.h"
#include "input/pingchayi_reader.h"
#include "input/planar_reader.h"

namespace {

// Small networks reach every step; large ones only make each run slow.
constexpr size_t kLargestInput = 4096;

class NoLauncher : public varo::Launcher {
 public:
  void Open(const std::string&) override {}
};

// One folder for the whole run, removed at exit.
const std::filesystem::path& ExportFolder() {
  static const std::filesystem::path folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "varo-workflow-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(ExportFolder()); });
    return std::filesystem::path(name);
  }();
  return folder;
}

std::string Decode(std::string_view bytes) { return varo::DecodeFileText(bytes); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varo;
  if (size == 0) return 0;
  const unsigned mode = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, std::min(size - 1, kLargestInput));
  const SolverPath path = (mode & 4) != 0 ? SolverPath::kSparse : SolverPath::kPacked;

  CNetwork network;
  fuzz::DiscardSink messages;
  bool planar = false;
  bool levelling = false;
  switch (mode & 3) {
    case 0:
      planar = ReadPlanarText(network, Decode(bytes), messages, "p.txt");
      break;
    case 1:
      ReadLevellingText(network, Decode(bytes), messages, "h.txt");
      levelling = true;
      break;
    case 2: {
      const int format = ReadPingChaYiText(network, Decode(bytes), messages, "d.txt");
      planar = format == kPingChaYiPlanar || format == kPingChaYiBoth;
      levelling = format == kPingChaYiLevelling || format == kPingChaYiBoth;
      break;
    }
    default: {
      const size_t split = std::min(bytes.find('\0'), bytes.size());
      planar = ReadPlanarText(network, Decode(bytes.substr(0, split)), messages, "p.txt");
      ReadLevellingText(network, Decode(bytes.substr(std::min(split + 1, bytes.size()))), messages, "h.txt");
      levelling = true;
      break;
    }
  }
  PointSummary(network, messages);

  if (planar) {
    ComputeApproxCoordinates(network);
    TransformToKnownFrame(network, messages);
    RestoreKnownCoordinates(network);
    ReportUnlocatedPoints(network, messages);
    BuildPlanarNormals(network, messages, path);
    SolvePlanar(network, messages);
  }
  if (levelling) {
    ComputeApproxHeights(network, messages);
    ReportUnheightedPoints(network, messages);
    BuildLevellingNormals(network, messages, path);
    SolveLevelling(network, messages);
  }
  BuildPointRows(network);
  BuildAdjustedRows(network);
  BuildDistanceRows(network);
  BuildLevellingRows(network);

  NoLauncher launcher;
  const std::filesystem::path& folder = ExportFolder();
  WriteReport(network, (folder / "report.htm").string(), launcher);
  WriteReport(network, (folder / "report.doc").string(), launcher);
  WriteGraphic(network, (folder / "graphic.htm").string(), launcher);
  WriteExcel(network, (folder / "table.xls").string(), launcher);
  WriteWorkbook(network, (folder / "table.xlsx").string(), launcher);
  WriteCass(network, (folder / "points.dat").string());
  // Removed again: an export that replaces a file waits for the disk.
  for (const auto& written : std::filesystem::directory_iterator(folder)) std::filesystem::remove(written.path());
  return 0;
}
