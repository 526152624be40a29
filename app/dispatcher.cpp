// SPDX-License-Identifier: Apache-2.0
#include "app/dispatcher.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adjust/levelling_misclosures.h"
#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "app/file_kind.h"
#include "app/snooping.h"
#include "core/file_identity.h"
#include "core/outcome.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/text_codec.h"
#include "export/cass_writer.h"
#include "export/excel_writer.h"
#include "export/graphic_writer.h"
#include "export/quality_report.h"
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
  // The checks of every adjustment follow the tables it fills.
  if (!document.HasTable(ResultTable::kChecks)) CreateTable(view, ResultTable::kChecks, kCheckHeaders);
  view.FillTable(ResultTable::kChecks);
}

// How far the tracks had come when a step began: what its work may look at
// while it runs away from the window.
struct Tracks {
  TrackState planar = TrackState::kEmpty;
  TrackState levelling = TrackState::kEmpty;
  bool pcyAllowed = true;
};

Tracks TracksOf(const WindowDocument& document) { return {document.planar, document.levelling, document.pcyAllowed}; }

bool ReadingReady(const Tracks& tracks, ObservationKind kind) {
  switch (kind) {
    case ObservationKind::kPlanar:
      return tracks.planar == TrackState::kEmpty;
    case ObservationKind::kLevelling:
      return tracks.levelling == TrackState::kEmpty;
    default:
      return tracks.pcyAllowed && !(tracks.planar != TrackState::kEmpty && tracks.levelling != TrackState::kEmpty);
  }
}

Outcome Finish(const ItemDone& done, const Outcome& outcome) {
  if (done) done(outcome);
  return outcome;
}

void StartStep(WorkflowWindow& view, std::string_view what, const StepWork& work, const StepThen& then) {
  view.RunStep(what, work, then);
}
void StartStep(WorkflowWindow& view, std::string_view what, const ReadOnlyWork& work, const StepThen& then) {
  view.RunReadOnlyStep(what, work, then);
}

// Runs the step through the window; after the window's part, the item's
// outcome goes to done. Returns it when the step ended before the return.
template <typename Work>
Outcome RunItemStep(WorkflowWindow& view, std::string_view what, const Work& work, const StepThen& then,
                    const ItemDone& done) {
  auto ended = std::make_shared<std::optional<Outcome>>();
  StartStep(view, what, work, [then, done, ended](const Outcome& outcome) {
    then(outcome);
    *ended = outcome;
    if (done) done(outcome);
  });
  return *ended ? **ended : Outcome::Success();
}

// A track's computations run once per network: a third-party file that
// would reopen a track that is already computed is refused before anything
// changes.
bool RefusedForComputedTrack(const Tracks& tracks, const std::string& text, MessageSink& messages) {
  const bool planarComputed = Reached(tracks.planar, TrackState::kApproximated);
  const bool levellingComputed = Reached(tracks.levelling, TrackState::kApproximated);
  if (!planarComputed && !levellingComputed) return false;
  CNetwork scratch;
  DiscardingSink silent;
  const int format = ReadPingChaYiText(scratch, text, silent);
  if ((format == kPingChaYiPlanar || format == kPingChaYiBoth) && planarComputed) {
    messages.Show(kPcyPlanarAlreadyComputed);
    return true;
  }
  if ((format == kPingChaYiLevelling || format == kPingChaYiBoth) && levellingComputed) {
    messages.Show(kPcyLevellingAlreadyComputed);
    return true;
  }
  return false;
}

// What the work of a read found out, for the window's part after it.
struct ReadState {
  std::optional<ObservationKind> kind;  // once the text was read and the window takes such a file
  bool refusedForComputedTrack = false;
  TracksRead tracks;
};

// After a read: the tracks the file brought data for move to their next
// step, and the icons and the rough table follow.
void TakeRead(WorkflowWindow& view, const std::string& path, const ReadState& state) {
  WindowDocument& document = view.Document();
  // Whatever came of it, an export never replaces the file.
  document.inputFiles.push_back(path);
  if (state.refusedForComputedTrack) return;
  const bool thirdParty = state.kind == ObservationKind::kPingChaYi;
  const TracksRead read = state.tracks;
  if (!thirdParty && !read.Any()) return;  // refused by its precision line
  document.network.title = FileTitle(path);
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
}

// Reads a file, the given one or the one the user picks, as the kind given
// or, without one, as the kind its content shows. The file's text is read
// by the step's work, before anything in the window changes, so that a file
// that cannot be read leaves the window as it was.
Outcome Read(WorkflowWindow& view, std::optional<ObservationKind> kind, const Path& given, const ReadDone& done) {
  const Path path = given ? given : view.AskOpenFile();
  if (!path) {
    const Outcome cancelled = Outcome::Failure(Ending::kCancelled);
    if (done) done(cancelled, std::nullopt);
    return cancelled;
  }
  auto state = std::make_shared<ReadState>();
  const Tracks before = TracksOf(view.Document());
  const std::string file = *path;
  const StepWork work = [file, kind, before, state](CNetwork& network, MessageSink& messages,
                                                    const Feedback& feedback) -> Outcome {
    std::string text, reason;
    if (!ReadTextFile(file, text, reason)) return Outcome::CannotRead(file, reason);
    const ObservationKind told = kind ? *kind : TellFileKind(text);
    if (!ReadingReady(before, told)) return Outcome::Failure(Ending::kNotReady, file);
    state->kind = told;
    if (told == ObservationKind::kPingChaYi && RefusedForComputedTrack(before, text, messages)) {
      state->refusedForComputedTrack = true;
      return Outcome::Failure(Ending::kRefused, file);
    }
    ReadResult read = ReadObservations(network, told, text, messages, file, feedback);
    // A file refused as the kind the user chose says which kind its content
    // shows, so that he knows where it belongs.
    if (kind && read.outcome.ending == Ending::kRefused) {
      const ObservationKind shown = TellFileKind(text);
      if (shown != told)
        messages.Show("文件的内容看来应由“" + std::string(ItemText(kComputationFolder, ReadingItem(shown))) + "”读入");
    }
    state->tracks = read.tracks;
    return std::move(read.outcome);
  };
  const StepThen then = [&view, file, state](const Outcome& outcome) {
    if (Interrupted(outcome)) return;
    if (outcome.ending == Ending::kCannotRead) {
      view.ShowFileError(outcome.message);
      return;
    }
    TakeRead(view, file, *state);
  };
  const ItemDone readDone = [done, state](const Outcome& outcome) {
    // A step that was stopped may still be running: its findings are not looked at.
    if (done) done(outcome, Interrupted(outcome) ? std::nullopt : state->kind);
  };
  const std::string what =
      kind ? std::string(ItemText(kComputationFolder, ReadingItem(*kind))) : std::filesystem::path(file).filename().string();
  return RunItemStep(view, what, work, then, readDone);
}

std::string_view ComputationText(int item) { return ItemText(kComputationFolder, item); }

// The approximation of a track: its item greys, the next ones wake, and the
// rough table shows the approximate values.
Outcome RunApproximation(WorkflowWindow& view, int item, TrackState WindowDocument::*track,
                         Outcome (*approximate)(CNetwork&, MessageSink&, const Feedback&), const Looks& looks,
                         const ItemDone& done) {
  const StepWork work = [approximate](CNetwork& network, MessageSink& messages, const Feedback& feedback) {
    return approximate(network, messages, feedback);
  };
  const StepThen then = [&view, track, looks](const Outcome& outcome) {
    if (Interrupted(outcome)) return;
    SetLooks(view, looks);
    view.Document().*track = TrackState::kApproximated;
    FillTable(view, ResultTable::kPoint);
    ShowTables(view);
  };
  return RunItemStep(view, ComputationText(item), work, then, done);
}

ObservationChecks ChecksAfter(const PlanarSystem& system, LevellingGrade, const Feedback& feedback) {
  return system.CheckObservations(feedback);
}
ObservationChecks ChecksAfter(const LevellingSystem& system, LevellingGrade grade, const Feedback&) {
  return system.CheckObservations(grade);
}

// The adjustment of a track: the document keeps its equations and the
// checks of its observations, and the tables of the adjusted tracks appear.
template <typename System>
Outcome RunAdjustment(WorkflowWindow& view, int item, TrackState WindowDocument::*track,
                      std::shared_ptr<const System> WindowDocument::*kept,
                      std::shared_ptr<const ObservationChecks> WindowDocument::*keptChecks,
                      Adjustment<System> (*adjust)(CNetwork&, MessageSink&, SolverPath, const Feedback&),
                      const ItemDone& done) {
  auto system = std::make_shared<std::shared_ptr<const System>>();
  auto checks = std::make_shared<std::shared_ptr<const ObservationChecks>>();
  const LevellingGrade grade = view.Document().levellingGrade;
  const StepWork work = [system, checks, adjust, grade](CNetwork& network, MessageSink& messages,
                                                        const Feedback& feedback) {
    Adjustment<System> adjustment = adjust(network, messages, SolverPath::kBySize, feedback);
    if (feedback.IsCancelled()) return Outcome::Failure(Ending::kCancelled);
    *system = std::move(adjustment.system);
    if (*system) *checks = std::make_shared<const ObservationChecks>(ChecksAfter(**system, grade, feedback));
    if (feedback.IsCancelled()) return Outcome::Failure(Ending::kCancelled);
    return std::move(adjustment.outcome);
  };
  const StepThen then = [&view, item, track, kept, keptChecks, system, checks](const Outcome& outcome) {
    if (Interrupted(outcome)) return;
    WindowDocument& document = view.Document();
    SetLooks(view, {{item, kGreyed}});
    document.*kept = *system;
    document.*keptChecks = *checks;
    document.*track = TrackState::kAdjusted;
    FillTable(view, ResultTable::kPoint);
    ShowTables(view);
    ShowResultTables(view);
  };
  return RunItemStep(view, ComputationText(item), work, then, done);
}

Outcome ShowPlot(WorkflowWindow& view, const ItemDone& done) {
  view.Document().plotMode = true;
  view.ShowPlot();
  return Finish(done, Outcome::Success());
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

// Runs a ready computation item; a reading item asks for its file.
Outcome RunComputationItem(WorkflowWindow& view, int item, const ItemDone& done) {
  switch (item) {
    case kReadPlanar:
    case kReadLevelling:
    case kReadPingChaYi:
      return Read(view, KindRead(item), std::nullopt, [done](const Outcome& outcome, std::optional<ObservationKind>) {
        if (done) done(outcome);
      });
    case kApproxCoordinates:
      return RunApproximation(view, item, &WindowDocument::planar, ApproximateCoordinates,
                              {{kApproxCoordinates, kGreyed}, {kAdjustPlanar, kActive}, {kPlot, kActive}}, done);
    case kAdjustPlanar:
      return RunAdjustment(view, item, &WindowDocument::planar, &WindowDocument::planarSystem,
                           &WindowDocument::planarChecks, AdjustPlanar, done);
    case kApproxHeights:
      return RunApproximation(view, item, &WindowDocument::levelling, ApproximateHeights,
                              {{kApproxHeights, kGreyed}, {kAdjustLevelling, kActive}}, done);
    case kAdjustLevelling:
      return RunAdjustment(view, item, &WindowDocument::levelling, &WindowDocument::levellingSystem,
                           &WindowDocument::levellingChecks, AdjustLevelling, done);
    case kPlot:
      return ShowPlot(view, done);
    default:
      return Finish(done, Outcome::Failure(Ending::kNotReady));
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
      {"htm", {{"Data Files", "*.htm"}, kAllFiles}, true},
      {"", {}, false},  // data snooping writes nothing
  };
  return kExports[item];
}

Outcome WriteExport(const CNetwork& network, OutputItem item, const std::string& path, const Feedback& feedback) {
  switch (item) {
    case kWordReport:
    case kWebReport:
      return WriteReport(network, path, feedback);
    case kExcelTable:
      if (IsWorkbookName(path)) return WriteWorkbook(network, path, feedback);
      return WriteExcel(network, path, feedback);
    case kCassFile:
      return WriteCass(network, path, feedback);
    default:
      return WriteGraphic(network, path, feedback);
  }
}

// The quality report shows the checks the adjustments left in the document
// and the misclosures of the levelling data the network holds.
ReadOnlyWork QualityReportWork(const WindowDocument& document, const std::string& path) {
  QualityReportContent content;
  content.title = document.network.title;
  content.grade = document.levellingGrade;
  const bool levelling = document.levelling != TrackState::kEmpty;
  return [content, path, levelling, planar = document.planarChecks, heights = document.levellingChecks](
             const CNetwork& network, MessageSink&, const Feedback& feedback) mutable {
    std::vector<LevellingMisclosure> misclosures;
    if (levelling) misclosures = LevellingMisclosures(network, content.grade);
    content.planar = planar.get();
    content.levelling = heights.get();
    content.misclosures = levelling ? &misclosures : nullptr;
    return WriteQualityReport(content, path, feedback);
  };
}

// Iterative data snooping of each adjusted track on a copy of the window's
// network; the user is shown what was left out and decides whether the
// window keeps the network without it, or (by default) all observations.
Outcome Snoop(WorkflowWindow& view, const ItemDone& done) {
  const WindowDocument& document = view.Document();
  const bool planar = document.planar == TrackState::kAdjusted;
  const bool levelling = document.levelling == TrackState::kAdjusted;
  if (!planar && !levelling) return Finish(done, Outcome::Failure(Ending::kNotReady));
  struct Found {
    std::optional<SnoopingResult<PlanarSystem>> planar;
    std::optional<SnoopingResult<LevellingSystem>> levelling;
  };
  auto found = std::make_shared<Found>();
  const LevellingGrade grade = document.levellingGrade;
  const ReadOnlyWork work = [found, planar, levelling, grade](const CNetwork& network, MessageSink&,
                                                              const Feedback& feedback) {
    // The adjustments' messages were shown when the user ran them.
    DiscardingSink quiet;
    // The levelling is snooped in the network the planar snooping left, so
    // that what is kept holds both.
    if (planar) found->planar = SnoopPlanar(network, quiet, SolverPath::kBySize, feedback);
    if (feedback.IsCancelled()) return Outcome::Failure(Ending::kCancelled);
    const CNetwork& base = found->planar ? *found->planar->network : network;
    if (levelling) found->levelling = SnoopLevelling(base, quiet, grade, SolverPath::kBySize, feedback);
    if (feedback.IsCancelled()) return Outcome::Failure(Ending::kCancelled);
    return Outcome::Success();
  };
  const StepThen then = [&view, found](const Outcome& outcome) {
    if (Interrupted(outcome)) return;
    std::string text;
    bool anyLeftOut = false;
    if (const auto& p = found->planar) {
      text += DescribeSnooping("平面网", p->leftOut, p->end, "″");
      anyLeftOut = anyLeftOut || !p->leftOut.empty();
    }
    if (const auto& h = found->levelling) {
      text += DescribeSnooping("水准网", h->leftOut, h->end, "mm/√km");
      anyLeftOut = anyLeftOut || !h->leftOut.empty();
    }
    if (!anyLeftOut) {
      view.Messages().Show(text);
      return;
    }
    if (!view.AskToKeep(text + "\n保留剔除后的平差结果吗？")) return;
    WindowDocument& keeping = view.Document();
    std::unique_ptr<CNetwork>& kept = found->levelling ? found->levelling->network : found->planar->network;
    keeping.network = std::move(*kept);
    if (found->planar) {
      // Its equations were formed from the network kept only when no
      // levelling snooping copied that one again.
      keeping.planarSystem = found->levelling ? nullptr : found->planar->system;
      keeping.planarChecks = std::make_shared<const ObservationChecks>(std::move(found->planar->checks));
    }
    if (found->levelling) {
      keeping.levellingSystem = found->levelling->system;
      keeping.levellingChecks = std::make_shared<const ObservationChecks>(std::move(found->levelling->checks));
    }
    for (int t = 0; t < kResultTableCount; ++t) FillTable(view, ResultTable(t));
  };
  return RunItemStep(view, ItemText(kOutputFolder, kSnooping), work, then, done);
}

// Writes the export to the given file, or the one the user picks, and opens it.
Outcome Write(WorkflowWindow& view, OutputItem item, const Path& given, const ItemDone& done) {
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
  if (!path) return Finish(done, Outcome::Failure(Ending::kCancelled));
  // However the name is spelled, an export never replaces a file the window read.
  for (const std::string& input : document.inputFiles) {
    if (!IsSameFile(*path, input)) continue;
    const Outcome refused = Outcome::CannotWrite(*path, "它是本窗口读入的观测文件“" + input + "”");
    view.ShowFileError(refused.message);
    return Finish(done, refused);
  }
  const std::string file = *path;
  const ReadOnlyWork work = item == kQualityReport
                                ? QualityReportWork(document, file)
                                : [item, file](const CNetwork& network, MessageSink&, const Feedback& feedback) {
                                    return WriteExport(network, item, file, feedback);
                                  };
  const StepThen then = [&view, file, opened = kind.opened](const Outcome& outcome) {
    if (Interrupted(outcome)) return;
    if (!outcome) {
      view.ShowFileError(outcome.message);
      return;
    }
    if (opened) view.FileLauncher().Open(file);
  };
  return RunItemStep(view, ItemText(kOutputFolder, item), work, then, done);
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
    case kReadLevelling:
    case kReadPingChaYi:
      return ReadingReady(TracksOf(document), KindRead(item));
    case kApproxCoordinates:
      return document.planar == TrackState::kRead;
    case kAdjustPlanar:
      return document.planar == TrackState::kApproximated;
    case kApproxHeights:
      return document.levelling == TrackState::kRead;
    case kAdjustLevelling:
      return document.levelling == TrackState::kApproximated;
    case kPlot:
      return Reached(document.planar, TrackState::kApproximated);
    default:
      return false;
  }
}

Outcome OnNavItemClick(WorkflowWindow& view, int folder, int item, const ItemDone& done) {
  if (!ItemReady(view.Document(), folder, item)) return Finish(done, Outcome::Failure(Ending::kNotReady));
  if (folder == kComputationFolder) return RunComputationItem(view, item, done);
  if (item == kSnooping) return Snoop(view, done);
  return Write(view, static_cast<OutputItem>(item), std::nullopt, done);
}

Outcome ReadObservationFile(WorkflowWindow& view, std::optional<ObservationKind> kind, const std::string& path,
                            const ReadDone& done) {
  if (kind && !ItemReady(view.Document(), kComputationFolder, ReadingItem(*kind))) {
    const Outcome notReady = Outcome::Failure(Ending::kNotReady, path);
    if (done) done(notReady, std::nullopt);
    return notReady;
  }
  return Read(view, kind, path, done);
}

Outcome WriteOutput(WorkflowWindow& view, OutputItem item, const std::string& path, const ItemDone& done) {
  if (!ItemReady(view.Document(), kOutputFolder, item) || item == kSnooping)
    return Finish(done, Outcome::Failure(Ending::kNotReady, path));
  return Write(view, item, path, done);
}

}  // namespace varo
