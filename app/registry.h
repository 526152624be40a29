// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every command of an adjustment window and every export, each registered
// once: its stable id, the navigation folder it stands in, its text, its
// icon, when it runs and how it looks, and its work; an export also its
// save dialog, the options of varo-cli that write it and its writer. The
// navigation bar, the toolbar, the dispatcher and varo-cli are built from a
// registry: the default one, or one a caller extends with commands of its own.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/steps.h"
#include "app/tracks.h"
#include "app/window_document.h"
#include "app/workflow_window.h"
#include "core/outcome.h"

namespace varo {

struct Command;

// Called once an item has ended, with its outcome; for a file read also the
// kind it was read as (nullopt when its text was not read, or the window reads
// no file of that kind now).
using ItemDone = std::function<void(const Outcome& outcome)>;
using ReadDone = std::function<void(const Outcome& outcome, std::optional<ObservationKind> kind)>;

// A folder of the navigation bar.
struct Folder {
  std::string id{};
  std::string text{};
};

// What a command's work is given: the window it runs on, the command, a file
// named instead of asking for one (by varo-cli, or a file the desktop was
// given), and whom to tell once it has ended.
struct CommandRun {
  WorkflowWindow& view;
  const Command& command;
  std::optional<std::string> file;
  ItemDone done;
};

// Runs the command, which is ready: kCancelled when the user cancelled its
// dialog; an item whose step is still running returns kDone, and its outcome
// comes to done.
using CommandWork = std::function<Outcome(const CommandRun& run)>;
using ReadyRule = std::function<bool(const WindowDocument& document)>;

// A computation item looks active while it is the next thing to do on its
// track, and greyed before and after; the output items always look the same.
enum class LookRule { kAlwaysActive, kActiveWhenReady };

// The step a command takes on a track: from that state to the next.
struct TrackStep {
  const Track* track;
  TrackState from;
};

// An option of varo-cli that names a file to write the export to.
struct CliOption {
  std::string name{};  // "--report"
  // Whether a file given to the option is this export's: two exports that
  // share an option tell their files by name (null: every file).
  std::function<bool(std::string_view path)> takes{};
  // The usage error for a file the export cannot be written to; empty when
  // it can (null: none).
  std::function<std::string(std::string_view path)> refuses{};
  // The quality report is written after varo-cli has printed its checks,
  // as part of them: by its writer alone, from the window's document as it
  // stands, without the window's step (so neither opened nor reported).
  bool withChecks = false;
  // Its part of the usage line, "[--report FILE]"; empty for the options
  // the usage text describes in its own words.
  std::string usage{};
};

// The work that writes the export to path, made from the document as it is
// when the export starts; it runs on the window's network, maybe on a worker.
using ExportWriter = std::function<ReadOnlyWork(const WindowDocument& document, const std::string& path)>;

struct ExportSpec {
  std::string extension{};            // the save dialog's default, without the dot
  std::vector<FileFilter> filters{};  // the save dialog's type list
  bool opened = true;                 // shown with the desktop's program once written
  ExportWriter writer{};
  std::vector<CliOption> cliOptions{};
};

// A button of the adjustment window's toolbar that runs the command; its
// picture is the command's icon.
struct ToolButton {
  std::string caption{};
  std::string prompt{};  // tooltip and status-bar prompt; empty: the caption, and no prompt
};

struct Command {
  std::string id{};
  std::string folder{};  // a folder's id; empty: on no folder of the navigation bar
  std::string text{};
  std::string iconKey{};
  ReadyRule ready{};  // null: never runs
  LookRule look = LookRule::kAlwaysActive;
  CommandWork work{};                      // null: does nothing
  std::optional<TrackStep> step{};         // the track step it takes
  std::optional<ObservationKind> reads{};  // the kind of file it reads
  std::optional<ExportSpec> exported{};    // how it is written, for an export
  std::optional<ToolButton> tool{};        // its button on the toolbar
};

class Registry {
 public:
  explicit Registry(std::vector<Folder> folders);

  // Appends the command; std::invalid_argument for an id already taken or
  // a folder the registry does not have. Commands stay where they are.
  Registry& Add(Command command);

  const std::vector<Folder>& Folders() const { return folders_; }
  // In the order they were added: the order of the items of each folder,
  // of the toolbar's buttons and of varo-cli's exports.
  const std::deque<Command>& Entries() const { return commands_; }
  // Null when there is none.
  const Command* Find(std::string_view id) const;
  const Command* Reading(ObservationKind kind) const;
  const Command* Stepping(const Track& track, TrackState from) const;

 private:
  std::vector<Folder> folders_;
  std::deque<Command> commands_;
};

// Whether the command would run now.
bool CommandReady(const Command& command, const WindowDocument& document);

// Varo's commands and exports.
const Registry& DefaultRegistry();

}  // namespace varo
