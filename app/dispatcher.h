// SPDX-License-Identifier: Apache-2.0
#pragma once
// The dispatcher behind every navigation item, toolbar button and export of
// varo-cli: it finds the command in the window's registry, runs it only when
// it is ready, and hands it the window; the command's work keeps the tracks'
// states in the window's document, runs the steps on the window's network,
// keeps the window's icons and tables in step, writes the exports and opens
// them.
//
// An item's dialogs and the changes of the window happen on the window's
// thread; its computing part (reading a file, approximating, adjusting,
// writing an export) goes through the window's RunStep. Each entry point
// says how the item ended: done, or which failure. A window that runs its
// steps at once (varo-cli's, the tests') has the item's outcome when the
// call returns; the desktop's window may still be running the step, so every
// entry point also hands the outcome to done once the item has ended.
#include <optional>
#include <string>
#include <string_view>

#include "app/command_works.h"
#include "app/navigation.h"
#include "app/registry.h"
#include "app/steps.h"
#include "app/workflow_window.h"
#include "core/outcome.h"

namespace varo {

// Runs the item at that position of the window's navigation bar; kNotReady,
// and nothing happens, when it does not run now (or there is none there);
// kCancelled when the user cancelled its dialog. Returns the item's outcome
// when it ended before the return; an item whose step is still running
// returns kDone, and its outcome comes to done.
Outcome OnNavItemClick(WorkflowWindow& view, int folder, int item, const ItemDone& done = {});

// Runs the window's command of that id, as a click on its item does.
Outcome RunCommand(WorkflowWindow& view, std::string_view id, const ItemDone& done = {});

// Whether the window's command of that id would run now.
bool CommandReady(const WorkflowWindow& view, const WindowDocument& document, std::string_view id);

// Runs the reading item of that kind with the file given instead of asking
// for one; without a kind, the file's content tells it (the text read to
// tell it is the text the step reads). kNotReady when the window reads no
// such file now, kCannotRead (the window has said why), kRefused (nothing of
// the file was taken), kNoObservations, or kDone.
Outcome ReadObservationFile(WorkflowWindow& view, std::optional<ObservationKind> kind, const std::string& path,
                            const ReadDone& done = {});

// Runs the export of that id, or at that position of Varo's output folder,
// with the file given instead of asking for one: kNotReady when it does not
// run now (nothing was read, or no export has that id), kCannotWrite when
// the file could not be written (the window has said why), or kDone.
Outcome WriteOutput(WorkflowWindow& view, std::string_view id, const std::string& path, const ItemDone& done = {});
Outcome WriteOutput(WorkflowWindow& view, OutputItem item, const std::string& path, const ItemDone& done = {});

}  // namespace varo
