// SPDX-License-Identifier: Apache-2.0
#pragma once
// The dispatcher behind every navigation item: it keeps the two tracks'
// states in the window's document, runs an item only when its track is
// ready, runs the steps on the window's network, keeps the window's icons
// and tables in step, writes the exports and opens them.
//
// An item's dialogs and the changes of the window happen on the window's
// thread; its computing part (reading a file, approximating, adjusting,
// writing an export) goes through the window's RunStep. Each entry point
// says how the item ended: done, or which failure. A window that runs its
// steps at once (varo-cli's, the tests') has the item's outcome when the
// call returns; the desktop's window may still be running the step, so every
// entry point also hands the outcome to done once the item has ended.
#include <functional>
#include <optional>
#include <string>

#include "app/steps.h"
#include "app/workflow_window.h"
#include "core/outcome.h"

namespace varo {

// Called once an item has ended, with its outcome; for a file read also the
// kind it was read as (nullopt when its text was not read, or the window reads
// no file of that kind now).
using ItemDone = std::function<void(const Outcome& outcome)>;
using ReadDone = std::function<void(const Outcome& outcome, std::optional<ObservationKind> kind)>;

// Runs the item; kNotReady, and nothing happens, when it does not run now;
// kCancelled when the user cancelled its dialog. Returns the item's outcome
// when it ended before the return; an item whose step is still running
// returns kDone, and its outcome comes to done.
Outcome OnNavItemClick(WorkflowWindow& view, int folder, int item, const ItemDone& done = {});

// The tables take the window's view again, in place of the plot.
void ShowTables(WorkflowWindow& view);

// Whether the item would run now.
bool ItemReady(const WindowDocument& document, int folder, int item);

// The navigation item that reads files of that kind.
int ReadingItem(ObservationKind kind);

// Runs the reading item of that kind with the file given instead of asking
// for one; without a kind, the file's content tells it (the text read to
// tell it is the text the step reads). kNotReady when the window reads no
// such file now, kCannotRead (the window has said why), kRefused (nothing of
// the file was taken), kNoObservations, or kDone.
Outcome ReadObservationFile(WorkflowWindow& view, std::optional<ObservationKind> kind, const std::string& path,
                            const ReadDone& done = {});

// Runs the output item with the file given instead of asking for one:
// kNotReady when the item does not run now (nothing was read), kCannotWrite
// when the file could not be written (the window has said why), or kDone.
Outcome WriteOutput(WorkflowWindow& view, OutputItem item, const std::string& path, const ItemDone& done = {});

}  // namespace varo
