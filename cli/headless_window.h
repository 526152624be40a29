#pragma once
// A window without a screen: its dialogs answer with the paths varo-cli was
// given, its messages go to stderr, and its tables are kept as text.
#include <optional>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "core/launcher.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/result_tables.h"
#include "core/workflow_window.h"

namespace varo::cli {

// "varo: <text>" on stderr, one line per message.
class StderrSink : public MessageSink {
 public:
  explicit StderrSink(ProgressLine& progress) : progress_(progress) {}
  void Show(const std::string& text) override;

 private:
  ProgressLine& progress_;
};

// Opens written files with xdg-open when asked to, otherwise nothing.
class DesktopLauncher : public Launcher {
 public:
  explicit DesktopLauncher(bool enabled) : enabled_(enabled) {}
  void Open(const std::string& path) override;

 private:
  bool enabled_;
};

class HeadlessWindow : public WorkflowWindow {
 public:
  explicit HeadlessWindow(bool launchExports) : messages_(progress_), launcher_(launchExports) {}

  // The path the next open or save dialog answers with; the dialog consumes it.
  void AnswerNextDialog(const std::string& path) { pendingPath_ = path; }
  bool DialogAnswered() const { return !pendingPath_; }
  bool FileErrorSeen() const { return fileErrorSeen_; }

  ProgressLine& Progress() { return progress_; }
  const std::string& PointHeader() const { return pointHeader_; }
  const std::vector<TableRow>& PointRows() const { return pointRows_; }

  CNetwork& Network() override { return network_; }
  const CNetwork& Network() const { return network_; }
  WorkflowState& State() override { return state_; }
  MessageSink& Messages() override { return messages_; }
  Launcher& FileLauncher() override { return launcher_; }

  void SetItemImage(int, int) override {}
  void RedrawNavBar() override {}
  void SetupPointGrid(int cols, int rows, const std::string& header) override;
  void FillPointGrid() override;
  void ShowGrids() override;
  void ShowResultTables() override;
  void FillAdjustedTable() override;
  void ShowPlot() override { state_.m_bPlotMode = true; }
  void ShowFileError(const std::string& message) override;

  std::optional<std::string> AskOpenFile() override { return TakeAnswer(); }
  std::optional<std::string> AskSaveFile(const SaveDialogRequest&) override { return TakeAnswer(); }

 private:
  std::optional<std::string> TakeAnswer();
  void Repainted();

  CNetwork network_;
  WorkflowState state_;
  ProgressLine progress_;
  StderrSink messages_;
  DesktopLauncher launcher_;
  std::optional<std::string> pendingPath_;
  bool fileErrorSeen_ = false;

  bool hasPointGrid_ = false;
  bool hasAdjustedTable_ = false;
  bool hasDistanceTable_ = false;
  bool hasLevellingTable_ = false;
  std::string pointHeader_;
  std::vector<TableRow> pointRows_;
};

}  // namespace varo::cli
