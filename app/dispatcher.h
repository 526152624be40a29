#pragma once
// The dispatcher behind every navigation item: it keeps the two tracks'
// states in the window's document, runs an item only when its track is
// ready, runs the steps on the window's network, keeps the window's icons
// and tables in step, writes the exports and opens them.
#include <string>

#include "app/steps.h"
#include "app/workflow_window.h"

namespace varo {

// Runs the item, or does nothing when its precondition fails. Always true.
bool OnNavItemClick(WorkflowWindow& view, int folder, int item);

// The tables take the window's view again, in place of the plot.
void ShowTables(WorkflowWindow& view);

// Whether the item would run now.
bool ItemReady(const WindowDocument& document, int folder, int item);

// The navigation item that reads files of that kind.
int ReadingItem(ObservationKind kind);

// How a file given by name (command line, a drop, the recent list) went.
enum class ReadOutcome {
  kRead,            // observations were added
  kNoObservations,  // a track took the file, which holds no observations
  kRefused,         // the reader or the window refused it; nothing was taken
  kCannotOpen,      // the file could not be read; the window has said why
  kNotReady,        // the window reads no such file now
};

// Runs the reading item of that kind with the file given instead of asking
// for one.
ReadOutcome ReadObservationFile(WorkflowWindow& view, ObservationKind kind, const std::string& path);

// Runs the output item with the file given instead of asking for one; false
// when the item does not run now (nothing was read).
bool WriteOutput(WorkflowWindow& view, OutputItem item, const std::string& path);

}  // namespace varo
