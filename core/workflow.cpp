/*
 * Turns a click on a navigation item into a read, a computation step or an export, and ignores the
 * click when the window is not ready for it. OnNavItemClick picks the folder; RunComputationItem
 * and RunOutputItem test the shared WorkflowState before they call a handler. The planar and the
 * levelling track each climb from 0 to 3 in a counter of their own, and each step sets the number
 * that the next one tests. Exports need at least one track above 0, and the files that LoadFile
 * records are barred as export targets.
 */
#include "core/workflow.h"

#include <filesystem>
#include <string>

#include "adjust/approx_coordinates.h"
#include "adjust/approx_heights.h"
#include "adjust/levelling_adjustment.h"
#include "adjust/planar_normals.h"
#include "adjust/planar_solution.h"
#include "adjust/unplaced_points.h"
#include "core/file_identity.h"
#include "core/io_status.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/text_codec.h"
#include "export/cass_writer.h"
#include "export/excel_writer.h"
#include "export/graphic_writer.h"
#include "export/report_writer.h"
#include "export/workbook_writer.h"
#include "input/levelling_reader.h"
#include "input/line_check.h"
#include "input/pingchayi_reader.h"
#include "input/planar_reader.h"

namespace varo {

namespace {

// Image i of folder 0 is the active icon of item i; i + 8 is its grey form.
constexpr int kGrey = 8;

// Format numbers of the third-party data file.
constexpr int kPcyPlanar = 1;
constexpr int kPcyLevelling = 4;
constexpr int kPcyBoth = 6;

// Shown when the planar track is at 2 or 3 and the file's format is 1 or 6.
constexpr const char* kPcyPlanarAlreadyComputed =
    "本窗口的平面网已经计算过，不能再读入含平面数据的平差易数据文件，请在新窗口中打开";
constexpr const char* kPcyLevellingAlreadyComputed =
    "本窗口的水准网已经计算过，不能再读入含高程数据的平差易数据文件，请在新窗口中打开";

// Format 6 counts here and in HoldsLevelling, so one computed track is enough to refuse such a
// file.
bool HoldsPlanar(int format) { return format == kPcyPlanar || format == kPcyBoth; }
bool HoldsLevelling(int format) { return format == kPcyLevelling || format == kPcyBoth; }

// Only the folder and the last extension go: "jobs/site.v2.txt" gives "site.v2".
std::string FileTitle(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Sets the images of the given items, then repaints the bar.
void SetImages(WorkflowWindow& view, std::initializer_list<std::pair<int, int>> itemImages) {
  for (const auto& [item, image] : itemImages) view.SetItemImage(item, image);
  view.RedrawNavBar();
}

// Reads the chosen file's text, or tells the user why it cannot.
std::optional<std::string> LoadFile(WorkflowWindow& view, const std::string& path) {
  std::string text, reason;
  if (!ReadTextFile(path, text, reason)) {
    view.ShowFileError(IoStatus::CannotRead(path, reason).message);
    return std::nullopt;
  }
  // Recorded as soon as the text is read, before the caller accepts it, so a file refused
  // afterwards is still protected from being replaced by an export.
  view.State().m_inputFiles.push_back(path);
  return text;
}

void ReadPlanar(WorkflowWindow& view) {
  WorkflowState& state = view.State();
  const auto path = view.AskOpenFile();
  if (!path) return;
  // The file is read before anything in the window changes, so that a file
  // that cannot be read leaves the window as it was.
  const auto text = LoadFile(view, *path);
  // A refusal here leaves the title, the icons, the network and the track state as they were.
  if (!text || !AcceptsPlanarPrecision(*text, view.Messages(), *path)) return;
  state.m_strTitle = FileTitle(*path);
  SetImages(view, {{kReadPlanar, kReadPlanar + kGrey}, {kApproxCoordinates, kApproxCoordinates},
                   {kReadPingChaYi, kReadPingChaYi + kGrey}});
  ReadPlanarText(view.Network(), *text, view.Messages(), *path);
  PointSummary(view.Network(), view.Messages());
  // Must be tested before m_nXYState is set below: both tracks at 0 mean that this is the window's
  // first data. After a levelling file m_nHState is at least 1, and the grid keeps the header it
  // already has.
  if (state.m_nXYState == 0 && state.m_nHState == 0) view.SetupPointGrid(8, 1, kPlanarFirstHeader);
  state.m_nXYState = 1;
  // Closes the third-party reader for this window; nothing in this file sets the flag back to
  // true.
  state.m_bPcyAllowed = false;
  view.ShowGrids();
  view.FillPointGrid();
}

void ApproximateCoordinates(WorkflowWindow& view) {
  CNetwork& network = view.Network();
  SetImages(view, {{kApproxCoordinates, kApproxCoordinates + kGrey}, {kAdjustPlanar, kAdjustPlanar}, {kPlot, kPlot}});
  ComputeApproxCoordinates(network);
  TransformToKnownFrame(network, view.Messages());
  // Comes after the transform, so that the transform does not act on the values put back here.
  RestoreKnownCoordinates(network);
  ReportUnlocatedPoints(network, view.Messages());
  view.FillPointGrid();
  view.ShowGrids();
  // State 2 opens both the adjustment and the plot, and from here on a third-party file with
  // planar data is refused.
  view.State().m_nXYState = 2;
}

void AdjustPlanar(WorkflowWindow& view) {
  SetImages(view, {{kAdjustPlanar, kAdjustPlanar + kGrey}});
  BuildPlanarNormals(view.Network(), view.Messages());
  SolvePlanar(view.Network(), view.Messages());
  view.FillPointGrid();
  view.ShowGrids();
  // No planar step accepts 3, so the adjustment cannot run a second time; the plot asks for 2 or
  // more and stays available.
  view.State().m_nXYState = 3;
  view.ShowResultTables();
  view.FillAdjustedTable();
}

void ReadLevelling(WorkflowWindow& view) {
  WorkflowState& state = view.State();
  const auto path = view.AskOpenFile();
  if (!path) return;
  const auto text = LoadFile(view, *path);
  if (!text) return;
  state.m_strTitle = FileTitle(*path);
  SetImages(view, {{kReadLevelling, kReadLevelling + kGrey}, {kApproxHeights, kApproxHeights},
                   {kReadPingChaYi, kReadPingChaYi + kGrey}});
  ReadLevellingText(view.Network(), *text, view.Messages(), *path);
  // With a planar file read first, m_nXYState is already 1 or more, so the grid is not set up
  // again.
  if (state.m_nXYState == 0 && state.m_nHState == 0) view.SetupPointGrid(8, 1, kLevellingFirstHeader);
  state.m_nHState = 1;
  view.ShowGrids();
  state.m_bPcyAllowed = false;
  view.FillPointGrid();
}

void ApproximateHeights(WorkflowWindow& view) {
  // Unlike the planar counterpart this does not activate the plot icon, because the plot depends
  // on m_nXYState alone.
  SetImages(view, {{kApproxHeights, kApproxHeights + kGrey}, {kAdjustLevelling, kAdjustLevelling}});
  ComputeApproxHeights(view.Network(), view.Messages());
  ReportUnheightedPoints(view.Network(), view.Messages());
  view.FillPointGrid();
  view.ShowGrids();
  view.State().m_nHState = 2;
}

void AdjustLevelling(WorkflowWindow& view) {
  SetImages(view, {{kAdjustLevelling, kAdjustLevelling + kGrey}});
  BuildLevellingNormals(view.Network(), view.Messages());
  SolveLevelling(view.Network(), view.Messages());
  view.FillPointGrid();
  view.State().m_nHState = 3;
  view.ShowResultTables();
  view.FillAdjustedTable();
  view.ShowGrids();
}

// A track's computations run once per network: a file that would reopen a
// track that is already computed is refused before anything changes.
bool RefusedForComputedTrack(WorkflowWindow& view, const std::string& text) {
  const WorkflowState& state = view.State();
  // With both tracks below 2 neither test further down could refuse the file, so the trial read is
  // skipped.
  if (state.m_nXYState < 2 && state.m_nHState < 2) return false;
  // The format is known only after parsing, so the text is first read into a throwaway network
  // with its messages discarded; the window's own network stays untouched if the file is refused.
  CNetwork scratch;
  DiscardingSink silent;
  const int format = ReadPingChaYiText(scratch, text, silent);
  // With the planar track at 2 and the levelling track at 0, formats 1 and 6 are refused here,
  // while format 4 passes and can still open the levelling track.
  if (HoldsPlanar(format) && state.m_nXYState >= 2) {
    view.Messages().Show(kPcyPlanarAlreadyComputed);
    return true;
  }
  if (HoldsLevelling(format) && state.m_nHState >= 2) {
    view.Messages().Show(kPcyLevellingAlreadyComputed);
    return true;
  }
  return false;
}

void ReadPingChaYi(WorkflowWindow& view) {
  WorkflowState& state = view.State();
  if (const auto path = view.AskOpenFile()) {
    const auto text = LoadFile(view, *path);
    if (!text || RefusedForComputedTrack(view, *text)) return;
    state.m_strTitle = FileTitle(*path);
    view.ShowGrids();
    view.RedrawNavBar();
    // The real read, into the window's network and with messages shown. The returned format
    // decides which tracks move to 1; a track that the file does not hold keeps its state.
    const int format = ReadPingChaYiText(view.Network(), *text, view.Messages(), *path);
    switch (format) {
      case kPcyPlanar:
        SetImages(view, {{kReadPlanar, kReadPlanar + kGrey}, {kApproxCoordinates, kApproxCoordinates}});
        view.SetupPointGrid(8, 1, kPlanarFirstHeader);
        state.m_nXYState = 1;
        view.FillPointGrid();
        break;
      case kPcyLevelling:
        SetImages(view, {{kReadLevelling, kReadLevelling + kGrey}, {kApproxHeights, kApproxHeights}});
        view.SetupPointGrid(8, 1, kLevellingFirstHeader);
        state.m_nHState = 1;
        view.FillPointGrid();
        break;
      case kPcyBoth:
        SetImages(view, {{kReadPlanar, kReadPlanar + kGrey},
                         {kReadLevelling, kReadLevelling + kGrey},
                         {kApproxCoordinates, kApproxCoordinates},
                         {kApproxHeights, kApproxHeights}});
        view.SetupPointGrid(8, 1, kLevellingFirstHeader);
        state.m_nXYState = 1;
        state.m_nHState = 1;
        view.FillPointGrid();
        break;
      default:  // refused by the reader, which has said why
        break;
    }
    PointSummary(view.Network(), view.Messages());
  }
  // Shown at the bar's next repaint.
  if (state.m_nXYState > 0 && state.m_nHState > 0) view.SetItemImage(kReadPingChaYi, kReadPingChaYi + kGrey);
}

// The steps on a track compare with == so that each runs only from the state just before it: a
// second click on a finished step finds a higher number and does nothing.
void RunComputationItem(WorkflowWindow& view, int item) {
  const WorkflowState& state = view.State();
  switch (item) {
    case kReadPlanar:
      if (state.m_nXYState == 0) ReadPlanar(view);
      break;
    case kApproxCoordinates:
      if (state.m_nXYState == 1) ApproximateCoordinates(view);
      break;
    case kAdjustPlanar:
      if (state.m_nXYState == 2) AdjustPlanar(view);
      break;
    case kReadLevelling:
      if (state.m_nHState == 0) ReadLevelling(view);
      break;
    case kApproxHeights:
      if (state.m_nHState == 1) ApproximateHeights(view);
      break;
    case kAdjustLevelling:
      if (state.m_nHState == 2) AdjustLevelling(view);
      break;
    case kPlot:
      if (state.m_nXYState >= 2) view.ShowPlot();
      break;
    case kReadPingChaYi:
      // One track may already be filled, by an earlier third-party file for example: states 1 and
      // 0 still allow a read, 1 and 1 do not.
      if (state.m_bPcyAllowed && !(state.m_nXYState > 0 && state.m_nHState > 0)) ReadPingChaYi(view);
      break;
    default:
      break;
  }
}

struct ExportKind {
  const char* extension;
  const char* filter;
};

// Indexed by OutputItem, so the rows must stay in the order of that enum, and a new item needs a
// row here as well as a case in WriteExport.
constexpr ExportKind kExports[] = {
    {"doc", "Data Files (*.doc)|*.doc|All Files (*.*)|*.*||"},
    {"htm", "Data Files (*.htm)|*.htm|All Files (*.*)|*.*||"},
    // The classic table, or a workbook chosen by its filter or its name.
    {"xls", "Data Files (*.xls)|*.xls|Excel Workbook (*.xlsx)|*.xlsx|All Files (*.*)|*.*||"},
    {"dat", "Data Files (*.dat)|*.dat|All Files (*.*)|*.*||"},
    {"htm", "Data Files (*.htm)|*.htm|Data Files (*.doc)|*.doc|All Files (*.*)|*.*||"},
};

IoStatus WriteExport(WorkflowWindow& view, int item, const std::string& path) {
  CNetwork& network = view.Network();
  switch (item) {
    case kWordReport:
    case kWebReport:
      return WriteReport(network, path, view.FileLauncher());
    case kExcelTable:
      // The final path decides, not the filter picked in the dialog, which is not passed back.
      if (IsWorkbookName(path)) return WriteWorkbook(network, path, view.FileLauncher());
      return WriteExcel(network, path, view.FileLauncher());
    case kCassFile:
      return WriteCass(network, path);
    // Only kGraphic arrives here, since RunOutputItem lets through no item outside kWordReport to
    // kGraphic.
    default:
      return WriteGraphic(network, path, view.FileLauncher());
  }
}

void RunOutputItem(WorkflowWindow& view, int item) {
  const WorkflowState& state = view.State();
  // Keeps the index into kExports within its five rows.
  if (item < kWordReport || item > kGraphic) return;
  // State 1 on either track is enough, so data can be exported before anything is computed.
  if (state.m_nXYState == 0 && state.m_nHState == 0) return;
  const ExportKind& kind = kExports[item];
  SaveDialogRequest request;
  request.defaultExtension = kind.extension;
  // The title "site" with the kExcelTable row offers "site.xls".
  request.defaultName = state.m_strTitle + "." + kind.extension;
  request.filter = kind.filter;
  const auto path = view.AskSaveFile(request);
  if (!path) return;
  // However the name is spelled, an export never replaces a file the window read.
  for (const std::string& input : state.m_inputFiles) {
    if (!IsSameFile(*path, input)) continue;
    view.ShowFileError(IoStatus::CannotWrite(*path, "它是本窗口读入的观测文件“" + input + "”").message);
    return;
  }
  const IoStatus status = WriteExport(view, item, *path);
  if (!status) view.ShowFileError(status.message);
}

}  // namespace

bool OnNavItemClick(WorkflowWindow& view, int folder, int item) {
  if (folder == kComputationFolder) RunComputationItem(view, item);
  if (folder == kOutputFolder) RunOutputItem(view, item);
  return true;
}

}  // namespace varo
