#pragma once
// What the workflow dispatcher needs from the window whose navigation bar was
// clicked: its network, its per-window state, the navigation icons, the
// result tables, the plot, and the file dialogs. The desktop program's view
// implements it; varo-cli and the tests implement headless windows.
#include <optional>
#include <string>
#include <vector>

#include "core/message_sink.h"

namespace varo {

class CNetwork;
class Launcher;

// The workflow state of one window.
struct WorkflowState {
  int m_nXYState = 0;  // planar track: 0 nothing read, 1 read, 2 approximated, 3 adjusted
  int m_nHState = 0;   // levelling track, same values
  bool m_bPcyAllowed = true;  // a third-party data file may still be read
  std::string m_strTitle;     // title of the last data file: default name of every export
  bool m_bPlotMode = false;   // the window shows the plot instead of the tables
  std::vector<std::string> m_inputFiles;  // every file read into the window: no export replaces one
};

// What a save dialog is asked to offer.
struct SaveDialogRequest {
  std::string defaultName;       // title + "." + extension
  std::string defaultExtension;  // without the dot
  std::string filter;            // "Description (*.ext)|*.ext|…||"
  bool confirmOverwrite = true;
};

class WorkflowWindow {
 public:
  virtual ~WorkflowWindow() = default;

  virtual CNetwork& Network() = 0;
  virtual WorkflowState& State() = 0;
  virtual MessageSink& Messages() = 0;
  virtual Launcher& FileLauncher() = 0;

  // Navigation bar: the item of the selected folder shows the image from now on.
  virtual void SetItemImage(int item, int image) = 0;
  virtual void RedrawNavBar() = 0;

  // Result tables.
  virtual void SetupPointGrid(int cols, int rows, const std::string& header) = 0;
  virtual void FillPointGrid() = 0;
  virtual void ShowGrids() = 0;
  virtual void ShowResultTables() = 0;
  virtual void FillAdjustedTable() = 0;
  virtual void ShowPlot() = 0;

  // A file could not be read or written; message names it and the reason.
  virtual void ShowFileError(const std::string& message);

  // Dialogs: the chosen path when the user confirms with a non-empty path.
  virtual std::optional<std::string> AskOpenFile() = 0;
  virtual std::optional<std::string> AskSaveFile(const SaveDialogRequest& request) = 0;
};

inline void WorkflowWindow::ShowFileError(const std::string& message) { Messages().Show(message); }

}  // namespace varo
