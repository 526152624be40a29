#include "app/dispatcher.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/file_identity.h"
#include "core/outcome.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/text_codec.h"
#include "export/cass_writer.h"
#include "export/excel_writer.h"
#include "export/graphic_writer.h"
#include "export/report_writer.h"
#include "export/workbook_writer.h"
#include "input/pingchayi_reader.h"

namespace varo {

namespace {

using Path = std::optional<std::string>;

constexpr const char* kPcyPlanarAlreadyComputed =
    "本窗口的平面网已经计算过，不能再读入含平面数据的平差易数据文件，请在新窗口中打开";
constexpr const char* kPcyLevellingAlreadyComputed =
    "本窗口的水准网已经计算过，不能再读入含高程数据的平差易数据文件，请在新窗口中打开";

bool Reached(TrackState state, TrackState step) { return state >= step; }

std::string FileTitle(const std::string& path) { return std::filesystem::path(path).stem().string(); }

using Looks = std::vector<std::pair<int, ItemLook>>;

// Sets the looks of the given items, then repaints the bar.
void SetLooks(WorkflowWindow& view, const Looks& looks) {
  for (const auto& [item, look] : looks) view.SetItemLook(item, look);
  view.RedrawNavBar();
}

constexpr ItemLook kActive = ItemLook::kActive;
constexpr ItemLook kGreyed = ItemLook::kGreyed;

// The tables: the rough table comes with the first file, the others when
// their track is adjusted; each is filled again after every step that
// changes what it shows.
void CreateTable(WorkflowWindow& view, ResultTable table, const std::vector<std::string>& headers) {
  view.Document().tables[static_cast<size_t>(table)] = true;
  view.CreateTable(table, headers);
}

void FillTable(WorkflowWindow& view, ResultTable table) {
  if (view.Document().HasTable(table)) view.FillTable(table);
}

// After an adjustment: the tables of the adjusted tracks appear, and the
// adjusted table is filled again once both tracks are adjusted.
void ShowResultTables(WorkflowWindow& view) {
  const WindowDocument& document = view.Document();
  const bool planarAdjusted = document.planar == TrackState::kAdjusted;
  const bool levellingAdjusted = document.levelling == TrackState::kAdjusted;
  const bool hadAdjustedTable = document.HasTable(ResultTable::kAdjusted);
  if (!hadAdjustedTable) {
    CreateTable(view, ResultTable::kAdjusted, kAdjustedHeaders);
    view.FillTable(ResultTable::kAdjusted);
  }
  if (planarAdjusted && !document.HasTable(ResultTable::kDistance)) {
    CreateTable(view, ResultTable::kDistance, kDistanceHeaders);
    view.FillTable(ResultTable::kDistance);
  }
  if (levellingAdjusted && !document.HasTable(ResultTable::kLevelling)) {
    CreateTable(view, ResultTable::kLevelling, kLevellingHeaders);
    view.FillTable(ResultTable::kLevelling);
  }
  if (hadAdjustedTable && planarAdjusted && levellingAdjusted) view.FillTable(ResultTable::kAdjusted);
}

// Reads the chosen file's text, or tells the user why it cannot.
std::optional<std::string> LoadFile(WorkflowWindow& view, const std::string& path) {
  std::string text, reason;
  if (!ReadTextFile(path, text, reason)) {
    view.ShowFileError(Outcome::CannotRead(path, reason).message);
    return std::nullopt;
  }
  view.Document().inputFiles.push_back(path);
  return text;
}

// A track's computations run once per network: a third-party file that
// would reopen a track that is already computed is refused before anything
// changes.
bool RefusedForComputedTrack(WorkflowWindow& view, const std::string& text) {
  const WindowDocument& document = view.Document();
  const bool planarComputed = Reached(document.planar, TrackState::kApproximated);
  const bool levellingComputed = Reached(document.levelling, TrackState::kApproximated);
  if (!planarComputed && !levellingComputed) return false;
  CNetwork scratch;
  DiscardingSink silent;
  const int format = ReadPingChaYiText(scratch, text, silent);
  if ((format == kPingChaYiPlanar || format == kPingChaYiBoth) && planarComputed) {
    view.Messages().Show(kPcyPlanarAlreadyComputed);
    return true;
  }
  if ((format == kPingChaYiLevelling || format == kPingChaYiBoth) && levellingComputed) {
    view.Messages().Show(kPcyLevellingAlreadyComputed);
    return true;
  }
  return false;
}

// Reads a file of that kind, the given one or the one the user picks, and
// moves the tracks it brought data for to their next step.
ReadOutcome Read(WorkflowWindow& view, ObservationKind kind, const Path& given) {
  WindowDocument& document = view.Document();
  const Path path = given ? given : view.AskOpenFile();
  if (!path) return ReadOutcome::kNotReady;
  // The file is read before anything in the window changes, so that a file
  // that cannot be read leaves the window as it was.
  const auto text = LoadFile(view, *path);
  if (!text) return ReadOutcome::kCannotOpen;
  const bool thirdParty = kind == ObservationKind::kPingChaYi;
  if (thirdParty && RefusedForComputedTrack(view, *text)) return ReadOutcome::kRefused;

  const TrackState planarBefore = document.planar;
  const TrackState levellingBefore = document.levelling;
  const size_t observationsBefore = ObservationCount(document.network);
  const TracksRead read = ReadObservations(document.network, kind, *text, view.Messages(), *path).tracks;
  if (!thirdParty && !read.Any()) return ReadOutcome::kRefused;  // by its precision line
  document.network.title = FileTitle(*path);
  if (read.planar) document.planar = TrackState::kRead;
  if (read.levelling) document.levelling = TrackState::kRead;
  // Third-party data come alone: after a planar or levelling file, none may
  // follow; after third-party data for both tracks, none is needed.
  if (!thirdParty) document.pcyAllowed = false;
  Looks looks;
  if (read.planar) looks.insert(looks.end(), {{kReadPlanar, kGreyed}, {kApproxCoordinates, kActive}});
  if (read.levelling) looks.insert(looks.end(), {{kReadLevelling, kGreyed}, {kApproxHeights, kActive}});
  if (!ItemReady(document, kComputationFolder, kReadPingChaYi)) looks.emplace_back(kReadPingChaYi, kGreyed);
  if (!looks.empty()) SetLooks(view, looks);
  // The rough table's headers follow the first file read: levelling ones
  // when it held levelling lines.
  if (read.Any() && !document.HasTable(ResultTable::kPoint))
    CreateTable(view, ResultTable::kPoint, read.levelling ? kLevellingFirstPointHeaders : kPlanarFirstPointHeaders);
  ShowTables(view);
  FillTable(view, ResultTable::kPoint);

  if (ObservationCount(document.network) != observationsBefore) return ReadOutcome::kRead;
  if (document.planar == planarBefore && document.levelling == levellingBefore) return ReadOutcome::kRefused;
  return ReadOutcome::kNoObservations;
}

void RunApproxCoordinates(WorkflowWindow& view) {
  WindowDocument& document = view.Document();
  SetLooks(view, {{kApproxCoordinates, kGreyed}, {kAdjustPlanar, kActive}, {kPlot, kActive}});
  static_cast<void>(ApproximateCoordinates(document.network, view.Messages()));
  document.planar = TrackState::kApproximated;
  FillTable(view, ResultTable::kPoint);
  ShowTables(view);
}

void RunAdjustPlanar(WorkflowWindow& view) {
  WindowDocument& document = view.Document();
  SetLooks(view, {{kAdjustPlanar, kGreyed}});
  AdjustPlanar(document.network, view.Messages());
  document.planar = TrackState::kAdjusted;
  FillTable(view, ResultTable::kPoint);
  ShowTables(view);
  ShowResultTables(view);
}

void RunApproxHeights(WorkflowWindow& view) {
  WindowDocument& document = view.Document();
  SetLooks(view, {{kApproxHeights, kGreyed}, {kAdjustLevelling, kActive}});
  static_cast<void>(ApproximateHeights(document.network, view.Messages()));
  document.levelling = TrackState::kApproximated;
  FillTable(view, ResultTable::kPoint);
  ShowTables(view);
}

void RunAdjustLevelling(WorkflowWindow& view) {
  WindowDocument& document = view.Document();
  SetLooks(view, {{kAdjustLevelling, kGreyed}});
  AdjustLevelling(document.network, view.Messages());
  document.levelling = TrackState::kAdjusted;
  FillTable(view, ResultTable::kPoint);
  ShowResultTables(view);
  ShowTables(view);
}

void ShowPlot(WorkflowWindow& view) {
  view.Document().plotMode = true;
  view.ShowPlot();
}

ObservationKind KindRead(int item) {
  switch (item) {
    case kReadPlanar:
      return ObservationKind::kPlanar;
    case kReadLevelling:
      return ObservationKind::kLevelling;
    default:
      return ObservationKind::kPingChaYi;
  }
}

// Runs a ready computation item; a reading item reads the given file, or
// asks for one.
void RunComputationItem(WorkflowWindow& view, int item, const Path& given = std::nullopt) {
  switch (item) {
    case kReadPlanar:
    case kReadLevelling:
    case kReadPingChaYi:
      Read(view, KindRead(item), given);
      break;
    case kApproxCoordinates:
      RunApproxCoordinates(view);
      break;
    case kAdjustPlanar:
      RunAdjustPlanar(view);
      break;
    case kApproxHeights:
      RunApproxHeights(view);
      break;
    case kAdjustLevelling:
      RunAdjustLevelling(view);
      break;
    case kPlot:
      ShowPlot(view);
      break;
    default:
      break;
  }
}

struct ExportKind {
  const char* extension;
  std::vector<FileFilter> filters;
  bool opened;  // shown with the desktop's program once written
};

const FileFilter kAllFiles{"All Files", "*.*"};

const ExportKind& Export(OutputItem item) {
  static const ExportKind kExports[kOutputItemCount] = {
      {"doc", {{"Data Files", "*.doc"}, kAllFiles}, true},
      {"htm", {{"Data Files", "*.htm"}, kAllFiles}, true},
      // The classic table, or a workbook chosen by its filter or its name.
      {"xls", {{"Data Files", "*.xls"}, {"Excel Workbook", "*.xlsx"}, kAllFiles}, true},
      {"dat", {{"Data Files", "*.dat"}, kAllFiles}, false},
      {"htm", {{"Data Files", "*.htm"}, {"Data Files", "*.doc"}, kAllFiles}, true},
  };
  return kExports[item];
}

Outcome WriteExport(CNetwork& network, OutputItem item, const std::string& path) {
  switch (item) {
    case kWordReport:
    case kWebReport:
      return WriteReport(network, path);
    case kExcelTable:
      if (IsWorkbookName(path)) return WriteWorkbook(network, path);
      return WriteExcel(network, path);
    case kCassFile:
      return WriteCass(network, path);
    default:
      return WriteGraphic(network, path);
  }
}

// Writes the export to the given file, or the one the user picks, and opens it.
void Write(WorkflowWindow& view, OutputItem item, const Path& given) {
  WindowDocument& document = view.Document();
  const ExportKind& kind = Export(item);
  Path path = given;
  if (!path) {
    SaveDialogRequest request;
    request.defaultExtension = kind.extension;
    request.defaultName = document.network.title + "." + kind.extension;
    request.filters = kind.filters;
    path = view.AskSaveFile(request);
  }
  if (!path) return;
  // However the name is spelled, an export never replaces a file the window read.
  for (const std::string& input : document.inputFiles) {
    if (!IsSameFile(*path, input)) continue;
    view.ShowFileError(Outcome::CannotWrite(*path, "它是本窗口读入的观测文件“" + input + "”").message);
    return;
  }
  const Outcome status = WriteExport(document.network, item, *path);
  if (!status) {
    view.ShowFileError(status.message);
    return;
  }
  if (kind.opened) view.FileLauncher().Open(*path);
}

}  // namespace

void ShowTables(WorkflowWindow& view) {
  view.Document().plotMode = false;
  view.ShowTables();
}

int ReadingItem(ObservationKind kind) {
  switch (kind) {
    case ObservationKind::kPlanar:
      return kReadPlanar;
    case ObservationKind::kLevelling:
      return kReadLevelling;
    default:
      return kReadPingChaYi;
  }
}

bool ItemReady(const WindowDocument& document, int folder, int item) {
  if (folder == kOutputFolder) return item >= 0 && item < kOutputItemCount && document.HoldsData();
  if (folder != kComputationFolder) return false;
  switch (item) {
    case kReadPlanar:
      return document.planar == TrackState::kEmpty;
    case kApproxCoordinates:
      return document.planar == TrackState::kRead;
    case kAdjustPlanar:
      return document.planar == TrackState::kApproximated;
    case kReadLevelling:
      return document.levelling == TrackState::kEmpty;
    case kApproxHeights:
      return document.levelling == TrackState::kRead;
    case kAdjustLevelling:
      return document.levelling == TrackState::kApproximated;
    case kPlot:
      return Reached(document.planar, TrackState::kApproximated);
    case kReadPingChaYi:
      return document.pcyAllowed &&
             !(document.planar != TrackState::kEmpty && document.levelling != TrackState::kEmpty);
    default:
      return false;
  }
}

bool OnNavItemClick(WorkflowWindow& view, int folder, int item) {
  if (!ItemReady(view.Document(), folder, item)) return true;
  if (folder == kComputationFolder) RunComputationItem(view, item);
  else Write(view, static_cast<OutputItem>(item), std::nullopt);
  return true;
}

ReadOutcome ReadObservationFile(WorkflowWindow& view, ObservationKind kind, const std::string& path) {
  if (!ItemReady(view.Document(), kComputationFolder, ReadingItem(kind))) return ReadOutcome::kNotReady;
  return Read(view, kind, path);
}

bool WriteOutput(WorkflowWindow& view, OutputItem item, const std::string& path) {
  if (!ItemReady(view.Document(), kOutputFolder, item)) return false;
  Write(view, item, path);
  return true;
}

}  // namespace varo
