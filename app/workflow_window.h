#pragma once
// What the workflow dispatcher needs from the window whose navigation bar was
// clicked: its document, the navigation icons, the result tables, the plot,
// and the file dialogs. The desktop program's view implements it; varo-cli
// and the tests implement headless windows.
#include <optional>
#include <string>
#include <vector>

#include "app/launcher.h"
#include "app/navigation.h"
#include "app/window_document.h"
#include "core/message_sink.h"

namespace varo {

// One line of a file dialog's type list: "Data Files" with "*.doc".
struct FileFilter {
  std::string description;
  std::string pattern;
};

// What a save dialog is asked to offer.
struct SaveDialogRequest {
  std::string defaultName;       // title + "." + extension
  std::string defaultExtension;  // without the dot
  std::vector<FileFilter> filters;
  bool confirmOverwrite = true;
};

class WorkflowWindow {
 public:
  virtual ~WorkflowWindow() = default;

  virtual WindowDocument& Document() = 0;
  virtual MessageSink& Messages() = 0;
  virtual Launcher& FileLauncher() = 0;

  // Navigation bar: the item at that position of the selected folder looks
  // so from the next redraw on.
  virtual void SetItemLook(int item, ItemLook look) = 0;
  virtual void RedrawNavBar() = 0;

  // Result tables. A table is created once, with its headers; when it is
  // filled, the window builds its rows from the document's network
  // (BuildTableRows) if it shows them.
  virtual void CreateTable(ResultTable table, const std::vector<std::string>& headers) = 0;
  virtual void FillTable(ResultTable table) = 0;
  // The tables, or the plot, take the view.
  virtual void ShowTables() = 0;
  virtual void ShowPlot() = 0;

  // A file could not be read or written; message names it and the reason.
  virtual void ShowFileError(const std::string& message) { Messages().Show(message); }

  // Dialogs: the chosen path when the user confirms with a non-empty path.
  virtual std::optional<std::string> AskOpenFile() = 0;
  virtual std::optional<std::string> AskSaveFile(const SaveDialogRequest& request) = 0;
};

}  // namespace varo
