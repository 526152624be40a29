#pragma once
// One adjustment window: its own network for its whole life, a toolbar of
// view commands, and a splitter with the navigation bar on the left and the
// result tables on the right. It is the window the workflow dispatcher works
// on; a step runs off the GUI thread and every call the dispatcher makes on
// the window is carried out on the GUI thread.
#include <QWidget>
#include <optional>
#include <string>

#include "core/launcher.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/workflow_window.h"
#include "shell/file_kind.h"

class QSplitter;
class QToolBar;

namespace varo::shell {

class Interaction;
class NavigationBar;
class ResultsView;
class StepRunner;

class AdjustmentWindow : public QWidget, public WorkflowWindow {
  Q_OBJECT

 public:
  AdjustmentWindow(Interaction& interaction, StepRunner& runner, QWidget* parent = nullptr);
  ~AdjustmentWindow() override;

  // Runs one navigation item through the dispatcher, as a click does.
  void Click(int folder, int item);
  // Reads a file the way the navigation bar's reading item does, with the
  // open dialog answered by path. True when the window took the file in.
  bool ReadFile(FileKind kind, const QString& path);
  // Closes without the question, as when the program exits.
  void CloseWithoutPrompt();
  bool HoldsData() const { return state_.m_nXYState + state_.m_nHState > 0; }

  NavigationBar& NavBar() const { return *navBar_; }
  ResultsView& Results() const { return *results_; }
  QToolBar& Tools() const { return *tools_; }
  QSplitter& Splitter() const { return *splitter_; }

  // The dispatcher's window.
  CNetwork& Network() override { return network_; }
  WorkflowState& State() override { return state_; }
  MessageSink& Messages() override { return messages_; }
  Launcher& FileLauncher() override { return launcher_; }
  void SetItemImage(int item, int image) override;
  void RedrawNavBar() override;
  void SetupPointGrid(int cols, int rows, const std::string& header) override;
  void FillPointGrid() override;
  void ShowGrids() override;
  void ShowResultTables() override;
  void FillAdjustedTable() override;
  void ShowPlot() override;
  void ShowFileError(const std::string& message) override;
  std::optional<std::string> AskOpenFile() override;
  std::optional<std::string> AskSaveFile(const SaveDialogRequest& request) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class WindowMessages : public MessageSink {
   public:
    explicit WindowMessages(AdjustmentWindow& window) : window_(window) {}
    void Show(const std::string& text) override;

   private:
    AdjustmentWindow& window_;
  };
  class WindowLauncher : public Launcher {
   public:
    explicit WindowLauncher(AdjustmentWindow& window) : window_(window) {}
    void Open(const std::string& path) override;

   private:
    AdjustmentWindow& window_;
  };

  void BuildToolBar();
  void BuildNavigationBar();
  void HandTitleToNetwork();

  Interaction& interaction_;
  StepRunner& runner_;
  CNetwork network_;
  WorkflowState state_;
  WindowMessages messages_{*this};
  WindowLauncher launcher_{*this};
  std::optional<std::string> pendingOpen_;
  bool closeWithoutPrompt_ = false;

  QToolBar* tools_;
  QSplitter* splitter_;
  NavigationBar* navBar_;
  ResultsView* results_;
};

}  // namespace varo::shell
