// SPDX-License-Identifier: Apache-2.0
// Varo's commands and exports, in the order the navigation bar shows them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_works.h"
#include "app/quality_control.h"
#include "app/registry.h"
#include "app/steps.h"
#include "app/trig_report_work.h"
#include "export/cass_writer.h"
#include "export/csv_results_writer.h"
#include "export/dxf_writer.h"
#include "export/excel_writer.h"
#include "export/gis_writer.h"
#include "export/graphic_writer.h"
#include "export/json_results_writer.h"
#include "export/landxml_writer.h"
#include "export/quality_report.h"
#include "export/report_writer.h"
#include "export/workbook_writer.h"

namespace varo {

namespace {

constexpr const char* kComputation = "computation";
constexpr const char* kOutput = "output";

const FileFilter kAllFiles{"All Files", "*.*"};

// A reading item is open while the window takes a file of its kind.
Command Reading(std::string id, std::string text, std::string iconKey, ObservationKind kind) {
  return Command{
      .id = std::move(id),
      .folder = kComputation,
      .text = std::move(text),
      .iconKey = std::move(iconKey),
      .ready = [kind](const WindowDocument& document) { return ReadingReady(TrackStates::Of(document), kind); },
      .look = LookRule::kActiveWhenReady,
      .work = ReadingWork(),
      .reads = kind,
  };
}

// A step of a track runs once, when the track has come to the state before it.
Command Stepping(std::string id, std::string text, std::string iconKey, const Track& track, TrackState from,
                 CommandWork work) {
  return Command{
      .id = std::move(id),
      .folder = kComputation,
      .text = std::move(text),
      .iconKey = std::move(iconKey),
      .ready = [&track, from](const WindowDocument& document) { return document.*(track.state) == from; },
      .look = LookRule::kActiveWhenReady,
      .work = std::move(work),
      .step = TrackStep{&track, from},
  };
}

// The plot shows the planar network once it has approximate coordinates.
Command Plot() {
  return Command{
      .id = "plot",
      .folder = kComputation,
      .text = "平面展绘",
      .iconKey = "pen",
      .ready =
          [](const WindowDocument& document) { return document.*(kPlanarTrack.state) >= TrackState::kApproximated; },
      .look = LookRule::kActiveWhenReady,
      .work = PlotWork(),
  };
}

std::vector<FileFilter> Filters(std::initializer_list<const char*> patterns) {
  std::vector<FileFilter> filters;
  for (const char* pattern : patterns) filters.push_back({"Data Files", pattern});
  filters.push_back(kAllFiles);
  return filters;
}

// varo-cli's report option writes the page for a word processor under a
// ".doc" name, and the web page under any other.
bool WordName(std::string_view path) { return path.ends_with(".doc"); }

// Each export's button has a caption of its own (they were all "输出")
// and says in its tooltip what it writes; none repeats a caption of the
// window's own buttons (表格 and 图形 show the tables and the plot).
Command WithButton(Command command, std::string caption, std::string prompt) {
  command.tool = ToolButton{std::move(caption), std::move(prompt)};
  return command;
}

// The classic table, or a workbook chosen by its filter or its name.
Outcome WriteSpreadsheet(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  if (IsWorkbookName(path)) return WriteWorkbook(adjusted, path, feedback);
  return WriteExcel(adjusted, path, feedback);
}

// The quality report shows the checks the adjustments left in the document
// and the misclosures of the levelling data the network holds.
ReadOnlyWork QualityReportWork(const WindowDocument& document, const std::string& path) {
  return [control = ControlQuality(document), title = document.network.title, path](
             const CNetwork& network, MessageSink&, const Feedback& feedback) mutable {
    control.FindMisclosures(network);
    return WriteQualityReport(control.ReportContent(title), path, feedback);
  };
}

// A GIS export declares the reference system the document names.
ExportWriter GisWriter(Outcome (*write)(const AdjustedNetwork& adjusted, const std::string& crs,
                                        const std::string& path, const Feedback& feedback)) {
  return [write](const WindowDocument& document, const std::string& path) -> ReadOnlyWork {
    return [write, path, crs = document.referenceSystem, planar = document.planarResult,
            levelling = document.levellingResult](const CNetwork& network, MessageSink&, const Feedback& feedback) {
      return write(AdjustedNetwork(network, planar, levelling), crs, path, feedback);
    };
  };
}

// An export for other programs: its file type alone in the save dialog
// (beside all files), one option of varo-cli. The files a person looks at
// (GIS, CAD) are opened with the desktop's program; the tables and
// documents for programs are not.
struct Exchange {
  const char* id;
  const char* text;
  const char* iconKey;
  const char* extension;
  const char* typeName;
  bool opened;
  ExportWriter writer;
  const char* option;
};

// The exports for other programs: every digit, and the reference system.
void AddExchangeExports(Registry& registry) {
  const Exchange exchanges[] = {
      {"json-results", "JSON成果", "json", "json", "JSON", false, NetworkWriter(WriteJsonResults), "--json"},
      {"csv-points", "CSV点位表", "csv", "csv", "CSV", false, NetworkWriter(WriteCsvPoints), "--csv-points"},
      {"csv-observations", "CSV观测表", "csv", "csv", "CSV", false, NetworkWriter(WriteCsvObservations),
       "--csv-observations"},
      {"geopackage", "GeoPackage输出", "gis", "gpkg", "GeoPackage", true, GisWriter(WriteGeoPackage), "--gpkg"},
      {"geojson", "GeoJSON输出", "gis", "geojson", "GeoJSON", true, GisWriter(WriteGeoJson), "--geojson"},
      {"dxf", "DXF输出", "dxf", "dxf", "DXF", true, NetworkWriter(WriteDxf), "--dxf"},
      {"landxml", "LandXML输出", "landxml", "xml", "LandXML", false, NetworkWriter(WriteLandXml), "--landxml"},
  };
  for (const Exchange& e : exchanges) {
    registry.Add(ExportCommand(e.id, kOutput, e.text, e.iconKey,
                               {.extension = e.extension,
                                .filters = {{e.typeName, std::string("*.") + e.extension}, kAllFiles},
                                .opened = e.opened,
                                .writer = e.writer,
                                .cliOptions = {{.name = e.option}}}));
  }
}

// The trigonometric heights' report: ready once the survey holds zenith
// angles, reduced or adjusted.
Command TrigHeights() {
  Command command = ExportCommand("trig-heights", kOutput, "三角高程", "line-chart",
                                  {.extension = "htm",
                                   .filters = Filters({"*.htm"}),
                                   .writer = TrigReportWork,
                                   .cliOptions = {{.name = "--trig-report"}}});
  command.ready = [](const WindowDocument& document) { return HoldsZenithAngles(document.network); };
  return command;
}

// Data snooping stands among the outputs; it writes nothing.
Command Snooping() {
  return Command{
      .id = "snooping",
      .folder = kOutput,
      .text = "数据探测",
      .iconKey = "snooping",
      .ready = [](const WindowDocument& document) { return document.HoldsData(); },
      .look = LookRule::kAlwaysActive,
      .work = SnoopingWork(),
  };
}

// The drawing symbol's button on the toolbar has no work of the engine's:
// the desktop saves the plot through it as a PDF, SVG or PNG file.
Command DrawingButton() {
  return Command{
      .id = "drawing-button", .iconKey = "drawing", .tool = ToolButton{"存图", "保存图形文件 (PDF、SVG、PNG)"}};
}

Registry MakeDefaultRegistry() {
  Registry registry({{kComputation, "平差计算"}, {kOutput, "成果输出"}});
  registry.Add(Reading("read-planar", "平面读入", "tool-set", ObservationKind::kPlanar))
      .Add(Stepping("approx-coordinates", "近似坐标", "crossed-tools", kPlanarTrack, TrackState::kRead,
                    ApproximationWork(ApproximateCoordinates)))
      .Add(Stepping("adjust-planar", "平面解算", "green-arrow", kPlanarTrack, TrackState::kApproximated,
                    PlanarAdjustmentWork()))
      .Add(Reading("read-levelling", "高程读入", "bar-chart", ObservationKind::kLevelling))
      .Add(Stepping("approx-heights", "近似高程", "line-chart", kLevellingTrack, TrackState::kRead,
                    ApproximationWork(ApproximateHeights)))
      .Add(Stepping("adjust-levelling", "高程解算", "purple-chart", kLevellingTrack, TrackState::kApproximated,
                    LevellingAdjustmentWork()))
      .Add(Plot())
      .Add(Reading("read-pingchayi", "读平差易数据", "target", ObservationKind::kPingChaYi));

  registry
      .Add(WithButton(ExportCommand("word-report", kOutput, "WORD输出", "word-processor",
                                    {.extension = "doc",
                                     .filters = Filters({"*.doc"}),
                                     .writer = NetworkWriter(WriteReport),
                                     .cliOptions = {{.name = "--report", .takes = WordName}}}),
                      "报告", "WORD 报告输出"))
      .Add(WithButton(ExportCommand("web-report", kOutput, "网页输出", "web-browser",
                                    {.extension = "htm",
                                     .filters = Filters({"*.htm"}),
                                     .writer = NetworkWriter(WriteReport),
                                     .cliOptions = {{.name = "--report",
                                                     .takes = [](std::string_view path) { return !WordName(path); }}}}),
                      "网页", "网页报告输出"))
      .Add(WithButton(ExportCommand("excel-table", kOutput, "EXCEL输出", "spreadsheet",
                                    {.extension = "xls",
                                     .filters = {{"Data Files", "*.xls"}, {"Excel Workbook", "*.xlsx"}, kAllFiles},
                                     .writer = NetworkWriter(WriteSpreadsheet),
                                     // An --excel name that ends in .xlsx gets the workbook too.
                                     .cliOptions = {{.name = "--excel"},
                                                    {.name = "--xlsx",
                                                     .refuses = [](std::string_view path) -> std::string {
                                                       if (IsWorkbookName(path)) return {};
                                                       return "--xlsx needs a file name ending in .xlsx";
                                                     }}}}),
                      "EXCEL", "EXCEL 表格输出"))
      .Add(WithButton(ExportCommand("cass-file", kOutput, "CASS坐标文件", "cass",
                                    {.extension = "dat",
                                     .filters = Filters({"*.dat"}),
                                     .opened = false,
                                     .writer = NetworkWriter(WriteCass),
                                     .cliOptions = {{.name = "--cass"}}}),
                      "CASS", "CASS 坐标文件输出"))
      .Add(DrawingButton())
      .Add(WithButton(ExportCommand("graphic", kOutput, "图形输出", "globe",
                                    {.extension = "htm",
                                     .filters = Filters({"*.htm", "*.doc"}),
                                     .writer = NetworkWriter(WriteGraphic),
                                     .cliOptions = {{.name = "--graphic"}}}),
                      "成图", "网络图形页输出"))
      .Add(ExportCommand("quality-report", kOutput, "质量报告", "quality-report",
                         {.extension = "htm",
                          .filters = Filters({"*.htm"}),
                          .writer = QualityReportWork,
                          .cliOptions = {{.name = "--qc-report", .withChecks = true}}}))
      .Add(Snooping());
  AddExchangeExports(registry);
  registry.Add(TrigHeights());
  return registry;
}

}  // namespace

const Registry& DefaultRegistry() {
  // Built once and never changed: constant data, as a table would be.
  static const Registry registry = MakeDefaultRegistry();
  return registry;
}

}  // namespace varo
