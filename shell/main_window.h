#pragma once
// The main window: menus, main toolbar, status bar, the area that holds the
// adjustment windows over a tiled background, the recent-file list, dropped
// files, the notification icon where the desktop has a tray, and the exit
// question.
#include <QList>
#include <QMainWindow>
#include <optional>

#include "shell/command_line.h"
#include "shell/file_kind.h"
#include "shell/recent_files.h"

class QMdiArea;
class QMenu;
class QSystemTrayIcon;
class QTableView;

namespace varo::shell {

class AdjustmentWindow;
class Interaction;
class StepRunner;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(Interaction& interaction, QWidget* parent = nullptr);
  ~MainWindow() override;

  // A new, empty adjustment window with its own network.
  AdjustmentWindow* NewAdjustmentWindow();
  // Opens an observation file in a new window and reads it as its kind:
  // the kind given, or the one its content shows. Null when the file cannot
  // be read (the user has been told why); nothing then changes.
  AdjustmentWindow* OpenObservationFile(const QString& path, std::optional<FileKind> kind = std::nullopt);
  // Reads the files in their order into one new window.
  AdjustmentWindow* OpenIntoOneWindow(const QList<NamedFile>& files);

  QList<AdjustmentWindow*> AdjustmentWindows() const;
  AdjustmentWindow* ActiveAdjustmentWindow() const;
  QMdiArea& Area() const { return *area_; }
  RecentFiles& Recent() { return recent_; }
  StepRunner& Runner() const { return *runner_; }
  bool HasTray() const { return tray_ != nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenusAndToolBar();
  void BuildTray();
  void UpdateRecentMenu();
  void UpdateMenusForWindows();
  void AskOpen();
  void ShowAbout();
  void RestoreFromTray();
  void SwitchPane();
  void OnTable(void (*action)(QTableView&));

  Interaction& interaction_;
  QMdiArea* area_;
  StepRunner* runner_;
  RecentFiles recent_;
  QMenu* fileMenu_ = nullptr;
  QAction* recentPlaceholder_ = nullptr;  // "最近的文件", shown while the list is empty
  QList<QAction*> recentActions_;
  QList<QAction*> windowOnly_;  // shown only while an adjustment window is open
  QSystemTrayIcon* tray_ = nullptr;
  int windowsMade_ = 0;
};

}  // namespace varo::shell
